// Painting the emulated screen into the window's 32-bit pixel frame.
#include "frontends/window/frame.h"

#include <array>
#include <cstddef>

#include "frontends/window/scaling.h"
#include "platform/cga_font.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace yarn::window {
namespace {

// The alpha byte is always full, so every packed colour is opaque: red 0xAA with green and blue 0
// gives 0xFFAA0000.
constexpr uint32_t Pack(Rgb c) {
  return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

// Writes four pixels for each of the kLineBytes bytes of a line, so `pitch` must be at least four
// times kLineBytes.
void PaintGraphics(const Screen& screen, uint32_t* pixels, int pitch) {
  std::array<uint32_t, 4> colours{};
  for (int value = 0; value < 4; ++value) colours[static_cast<size_t>(value)] = Pack(ColourOf(screen, value));
  const auto& video = screen.Video();
  for (int y = 0; y < kScreenHeight; ++y) {
    // Each line's start is looked up, not carried on from the line before, because colour-graphics
    // memory keeps even and odd lines in separate banks.
    const uint8_t* line = video.data() + ScanLineOffset(y);
    uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int b = 0; b < kLineBytes; ++b) {
      // The leftmost pixel sits in the top two bits: 0x1B (00 01 10 11) paints colours 0, 1, 2, 3
      // in that order.
      const uint8_t four = line[b];
      *out++ = colours[four >> 6];
      *out++ = colours[(four >> 4) & 3];
      *out++ = colours[(four >> 2) & 3];
      *out++ = colours[four & 3];
    }
  }
}

void PaintText(const Screen& screen, uint32_t* pixels, int pitch) {
  const uint32_t ink = Pack(kCgaColours[kTextForeground]);
  const uint32_t paper = Pack(kCgaColours[kTextBackground]);
  for (int row = 1; row <= kScreenRows; ++row)
    PaintTextRow(screen.RowView(row), row, screen.Columns(), ink, paper, pixels, pitch);
}

}  // namespace

void PaintFrame(const Screen& screen, uint32_t* pixels, int pitch) {
  if (screen.Graphics())
    PaintGraphics(screen, pixels, pitch);
  else
    PaintText(screen, pixels, pitch);
}

void PaintTextRow(std::string_view text, int row, int columns, uint32_t ink, uint32_t paper, uint32_t* pixels,
                  int pitch) {
  for (int column = 1; column <= columns; ++column) {
    const size_t at = static_cast<size_t>(column - 1);
    // Past the end of the text a blank is drawn. The unsigned cast keeps character codes from 128
    // up as font indexes 128 to 255 instead of negative ones.
    const auto c = at < text.size() ? static_cast<unsigned char>(text[at]) : ' ';
    PaintCell(kCgaFont[c], row, column, ink, paper, pixels, pitch);
  }
}

void PaintCell(const std::array<uint8_t, 8>& bits, int row, int column, uint32_t ink, uint32_t paper,
               uint32_t* pixels, int pitch) {
  for (int y = 0; y < kCellPixels; ++y) {
    // `pitch` counts pixels, not bytes, since the pointer steps by whole uint32_t. Row 2, column 3
    // starts 8 lines down and 16 pixels in.
    uint32_t* out = pixels + static_cast<std::ptrdiff_t>((row - 1) * kCellPixels + y) * pitch +
                    (column - 1) * kCellPixels;
    const uint8_t line = bits[static_cast<size_t>(y)];
    for (int x = kCellPixels - 1; x >= 0; --x) *out++ = ((line >> x) & 1) ? ink : paper;
  }
}

uint32_t PaperColour(const Screen& screen) {
  return screen.Graphics() ? Pack(ColourOf(screen, 0)) : Pack(kCgaColours[kTextBackground]);
}

uint32_t CursorColour(const Screen& screen) {
  return screen.Graphics() ? Pack(ColourOf(screen, 3)) : Pack(kCgaColours[kTextForeground]);
}

}  // namespace yarn::window
