// Telling a picture from plain text in rows 1 to 20 of the graphics screen, and
// turning that area into colour pixels for the terminal.
#include "frontends/terminal/picture_area.h"

#include <algorithm>
#include <cstring>

#include "frontends/terminal/layout.h"
#include "platform/cga_text.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace yarn {
namespace {

constexpr int kHalfBytes = kPictureAreaBytes / 2;  // of the picture area in each half

}  // namespace

bool PictureAreaSnapshot::Update(const Screen& screen) {
  const auto& video = screen.Video();
  const bool same =
      background == screen.Background() && palette == screen.Palette() &&
      std::equal(video.begin(), video.begin() + kHalfBytes, bytes.begin()) &&
      std::equal(video.begin() + kOddHalf, video.begin() + kOddHalf + kHalfBytes, bytes.begin() + kHalfBytes);
  if (same) return false;
  std::copy_n(video.begin(), kHalfBytes, bytes.begin());
  std::copy_n(video.begin() + kOddHalf, kHalfBytes, bytes.begin() + kHalfBytes);
  background = screen.Background();
  palette = screen.Palette();
  return true;
}

bool PictureAreaHoldsPicture(const Screen& screen) {
  if (!screen.Graphics()) return false;
  // Row by row, the row's text drawn afresh and compared with what the
  // memory holds: a picture shows in the first of its rows that is not
  // blank, and the rows below it need not be drawn.
  std::array<uint8_t, kVideoBytes> text;  // only the row just drawn is read
  const auto& video = screen.Video();
  const auto columns = static_cast<size_t>(std::clamp(screen.Columns(), 0, kGraphicsColumns));
  for (int row = 1; row <= kPictureRows; ++row) {
    BlankCgaCells(text, row, 1, kGraphicsColumns);
    DrawCgaText(text, row, 1, screen.RowView(row).substr(0, columns));
    for (int line = (row - 1) * kCellPixels; line < row * kCellPixels; ++line) {
      const size_t at = ScanLineOffset(line);
      if (std::memcmp(text.data() + at, video.data() + at, kLineBytes) != 0) return true;
    }
  }
  return false;
}

void PictureAreaPixels(const Screen& screen, PictureRgba& rgba) {
  std::array<Rgb, 4> colours;
  for (int value = 0; value < 4; ++value) colours[static_cast<size_t>(value)] = ColourOf(screen, value);
  size_t out = 0;
  for (int line = 0; line < kPictureHeight; ++line) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const Rgb colour = colours[static_cast<size_t>(screen.Pixel(x, line))];
      rgba[out++] = colour.r;
      rgba[out++] = colour.g;
      rgba[out++] = colour.b;
      rgba[out++] = 0xFF;
    }
  }
}

}  // namespace yarn
