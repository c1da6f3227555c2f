// Tests of text drawn into the graphics memory and its scrolling.
#include "platform/cga_text.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/cga_font.h"

namespace yarn {
namespace {

using Video = std::array<uint8_t, 16384>;

size_t LineOffset(int line) {
  return static_cast<size_t>((line & 1) * 8192 + (line >> 1) * 80);
}

// The two video bytes of one glyph scan line: set bits in colour 3.
uint16_t Widened(uint8_t bits) {
  uint16_t out = 0;
  for (int b = 7; b >= 0; --b) out = static_cast<uint16_t>((out << 2) | (((bits >> b) & 1) ? 3 : 0));
  return out;
}

TEST(CgaTextTest, FontHoldsTheAsciiCharacters) {
  EXPECT_EQ(kCgaFont[' '], (std::array<uint8_t, 8>{}));
  std::set<std::array<uint8_t, 8>> shapes;
  for (int c = 33; c <= 126; ++c) {
    EXPECT_NE(kCgaFont[static_cast<size_t>(c)], (std::array<uint8_t, 8>{})) << char(c);
    shapes.insert(kCgaFont[static_cast<size_t>(c)]);
  }
  EXPECT_EQ(shapes.size(), 94u) << "every printable character has its own glyph";
}

TEST(CgaTextTest, CellsAreEightByEightInColourThree) {
  Video video{};
  video.fill(0x55);  // whatever was there is overwritten, background included
  struct Cell {
    int row, column;
    unsigned char c;
  };
  for (const Cell& cell : {Cell{1, 1, 'A'}, Cell{25, 40, 'g'}, Cell{13, 7, 0xB0}}) {
    DrawCgaCell(video, cell.row, cell.column, cell.c);
    for (int y = 0; y < 8; ++y) {
      const size_t at = LineOffset((cell.row - 1) * 8 + y) + static_cast<size_t>((cell.column - 1) * 2);
      const uint16_t expected = Widened(kCgaFont[cell.c][static_cast<size_t>(y)]);
      EXPECT_EQ(video[at], expected >> 8) << cell.c << " line " << y;
      EXPECT_EQ(video[at + 1], expected & 0xFF) << cell.c << " line " << y;
    }
  }
  EXPECT_EQ(video[2], 0x55) << "the next cell is untouched";

  const Video before = video;
  for (const Cell& outside : {Cell{0, 1, 'A'}, Cell{26, 1, 'A'}, Cell{1, 0, 'A'}, Cell{1, 41, 'A'}})
    DrawCgaCell(video, outside.row, outside.column, outside.c);
  EXPECT_EQ(video, before);
}

TEST(CgaTextTest, ScrollMovesRowsTwoToTwentyFourUp) {
  Video video{};
  // every scan line marked with its own number
  for (int line = 0; line < 200; ++line)
    std::fill_n(video.begin() + static_cast<long>(LineOffset(line)), 80, static_cast<uint8_t>(line));
  ScrollCgaRows(video);
  for (int line = 0; line < 200; ++line) {
    const int expected = line < 184 ? line + 8 : line < 192 ? 0 : line;
    EXPECT_EQ(video[LineOffset(line)], expected) << "scan line " << line;
    EXPECT_EQ(video[LineOffset(line) + 79], expected) << "scan line " << line;
  }
}

}  // namespace
}  // namespace yarn
