// Graphics-mode text: each character cell is 8x8 pixels, two video bytes per
// scan line, the character's pixels in colour 3 and the rest in colour 0, the
// way the adapter's own text output draws in the four-colour mode.
#include "platform/cga_text.h"

#include <algorithm>
#include <cstring>

#include "platform/cga_font.h"

namespace yarn {
namespace {

// One text row is four scan lines of each half.
constexpr int kRowBytesPerHalf = kCellPixels / 2 * kLineBytes;

// A scan line of a glyph, eight one-bit pixels, as two video bytes of eight
// two-bit pixels: every set bit becomes colour 3.
constexpr uint16_t WidenToColour3(uint8_t bits) {
  uint16_t out = 0;
  for (int b = 7; b >= 0; --b) out = static_cast<uint16_t>((out << 2) | (((bits >> b) & 1) ? 3 : 0));
  return out;
}
constexpr std::array<uint16_t, 256> MakeWidened() {
  std::array<uint16_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits)
    table[static_cast<size_t>(bits)] = WidenToColour3(static_cast<uint8_t>(bits));
  return table;
}
constexpr std::array<uint16_t, 256> kWidened = MakeWidened();

}  // namespace

void DrawCgaCell(std::array<uint8_t, kVideoBytes>& video, int row, int column, unsigned char c) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kGraphicsColumns) return;
  const auto& glyph = kCgaFont[c];
  const int firstLine = (row - 1) * kCellPixels;
  const int byteColumn = (column - 1) * 2;
  for (int y = 0; y < kCellPixels; ++y) {
    const uint16_t pixels = kWidened[glyph[static_cast<size_t>(y)]];
    const size_t at = ScanLineOffset(firstLine + y) + static_cast<size_t>(byteColumn);
    video[at] = static_cast<uint8_t>(pixels >> 8);
    video[at + 1] = static_cast<uint8_t>(pixels & 0xFF);
  }
}

void DrawCgaText(std::array<uint8_t, kVideoBytes>& video, int row, int column, std::string_view text) {
  if (row < 1 || row > kScreenRows || column < 1) return;
  const int first = (row - 1) * kCellPixels;
  // The cell's eight scan lines: four in each half, a line's bytes apart.
  std::array<uint8_t*, kCellPixels> lines;
  for (int y = 0; y < kCellPixels; ++y)
    lines[static_cast<size_t>(y)] = video.data() + ScanLineOffset(first + y);
  const int count = std::min(static_cast<int>(text.size()), kGraphicsColumns - column + 1);
  for (int k = 0; k < count; ++k) {
    const auto& glyph = kCgaFont[static_cast<unsigned char>(text[static_cast<size_t>(k)])];
    const size_t at = static_cast<size_t>(column - 1 + k) * 2;
    for (size_t y = 0; y < kCellPixels; ++y) {
      const uint16_t pixels = kWidened[glyph[y]];
      lines[y][at] = static_cast<uint8_t>(pixels >> 8);
      lines[y][at + 1] = static_cast<uint8_t>(pixels & 0xFF);
    }
  }
}

void BlankCgaCells(std::array<uint8_t, kVideoBytes>& video, int row, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kGraphicsColumns);
  if (row < 1 || row > kScreenRows || first > last) return;
  const int firstLine = (row - 1) * kCellPixels;
  const auto bytes = static_cast<size_t>(2 * (last - first + 1));
  for (int y = 0; y < kCellPixels; ++y)
    std::fill_n(video.begin() + static_cast<std::ptrdiff_t>(ScanLineOffset(firstLine + y)) + 2 * (first - 1),
                bytes, uint8_t{0});
}

void ScrollCgaRows(std::array<uint8_t, kVideoBytes>& video) {
  // Text rows are whole groups of four lines in each half, so each half moves
  // as one block: rows 2..24 up to rows 1..23, then row 24 blanked.
  for (int half = 0; half < 2; ++half) {
    uint8_t* base = video.data() + half * kOddHalf;
    std::memmove(base, base + kRowBytesPerHalf, static_cast<size_t>((kLastScrollRow - 1) * kRowBytesPerHalf));
    std::fill_n(base + (kLastScrollRow - 1) * kRowBytesPerHalf, kRowBytesPerHalf, uint8_t{0});
  }
}

}  // namespace yarn
