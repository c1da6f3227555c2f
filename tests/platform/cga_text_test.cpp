// Tests of text drawn into the graphics memory and its scrolling.
#include "platform/cga_text.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/cga_font.h"

namespace yarn {
namespace {

using Video = std::array<uint8_t, kVideoBytes>;

// The 2-bit value of pixel (x, y): four pixels a byte, the leftmost in the
// high bits; the scan lines as the screen lays them out.
int PixelOf(const Video& video, int x, int y) {
  return (video[ScanLineOffset(y) + static_cast<size_t>(x / 4)] >> (6 - 2 * (x % 4))) & 3;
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
    // Each glyph bit is one pixel: colour 3 where set, the background (0) elsewhere.
    for (int y = 0; y < 8; ++y) {
      const uint8_t bits = kCgaFont[cell.c][static_cast<size_t>(y)];
      for (int x = 0; x < 8; ++x) {
        const int want = (bits & (0x80 >> x)) != 0 ? 3 : 0;
        EXPECT_EQ(PixelOf(video, (cell.column - 1) * 8 + x, (cell.row - 1) * 8 + y), want)
            << cell.c << " pixel " << x << "," << y;
      }
    }
  }
  // The pixels right of the first cell are untouched (0x55: every pixel 1).
  EXPECT_EQ(PixelOf(video, 8, 0), 1) << "the next cell is untouched";
  EXPECT_EQ(PixelOf(video, 0, 8), 1) << "the cell below is untouched";

  const Video before = video;
  for (const Cell& outside : {Cell{0, 1, 'A'}, Cell{26, 1, 'A'}, Cell{1, 0, 'A'}, Cell{1, 41, 'A'}})
    DrawCgaCell(video, outside.row, outside.column, outside.c);
  EXPECT_EQ(video, before);
}

TEST(CgaTextTest, ScrollMovesRowsTwoToTwentyFourUp) {
  Video video{};
  // every scan line marked with its own number
  for (int line = 0; line < 200; ++line)
    std::fill_n(video.begin() + static_cast<long>(ScanLineOffset(line)), kLineBytes,
                static_cast<uint8_t>(line));
  ScrollCgaRows(video);
  for (int line = 0; line < 200; ++line) {
    const int expected = line < 184 ? line + 8 : line < 192 ? 0 : line;
    EXPECT_EQ(video[ScanLineOffset(line)], expected) << "scan line " << line;
    EXPECT_EQ(video[ScanLineOffset(line) + kLineBytes - 1], expected) << "scan line " << line;
  }
}

}  // namespace
}  // namespace yarn
