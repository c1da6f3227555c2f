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
  // The rows' text drawn afresh, compared with what the memory holds.
  std::array<uint8_t, kVideoBytes> text{};
  for (int row = 1; row <= kPictureRows; ++row)
    for (int column = 1; column <= screen.Columns(); ++column)
      DrawCgaCell(text, row, column, static_cast<unsigned char>(screen.At(row, column)));
  const auto& video = screen.Video();
  return std::memcmp(text.data(), video.data(), kHalfBytes) != 0 ||
         std::memcmp(text.data() + kOddHalf, video.data() + kOddHalf, kHalfBytes) != 0;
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
