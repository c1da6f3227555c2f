#include "frontends/terminal/layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace yarn {

void PrintTo(const CellRect& r, std::ostream* out) {
  *out << "{" << r.top << ", " << r.left << ", " << r.width << ", " << r.height << "}";
}

namespace {

TEST(TerminalLayout, TextScreenIsCentredAndNeedsItsFullSize) {
  struct Case {
    int columns, rows, screenColumns;
    bool tooSmall;
    int top, left;
  };
  const Case cases[] = {
      {80, 25, 80, false, 0, 0}, {100, 30, 80, false, 2, 10}, {79, 25, 80, true, 0, 0},
      {80, 24, 80, true, 0, 0},  {39, 40, 40, true, 0, 0},    {41, 26, 40, false, 0, 0},
  };
  for (const Case& c : cases) {
    const TerminalLayout layout = ComputeLayout(c.columns, c.rows, c.screenColumns, false, 0.5);
    EXPECT_EQ(layout.tooSmall, c.tooSmall) << c.columns << "x" << c.rows;
    if (c.tooSmall) continue;
    EXPECT_EQ(layout.textTop, c.top) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.textLeft, c.left) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.image, CellRect{}) << c.columns << "x" << c.rows;
  }
}

// The picture keeps its 5:3 shape, fills what it can above the five rows of
// text, ends on the row above the text window and never moves that window up
// beyond where the 20 rows of text would put it.
TEST(TerminalLayout, PictureIsAsLargeAsFitsAboveTheTextWindow) {
  struct Case {
    int columns, rows;
    double aspect;
    int textTop, textLeft;
    CellRect image;
  };
  const Case cases[] = {
      {40, 25, 0.5, 0, 0, {8, 0, 40, 12}},    // narrow: the width decides
      {80, 25, 0.5, 0, 20, {0, 7, 66, 20}},   // short: the height decides
      {100, 32, 0.5, 7, 30, {0, 5, 90, 27}},  // larger than 20 rows of picture
      {200, 40, 0.5, 15, 80, {0, 42, 116, 35}},
      {80, 25, 1.0, 0, 20, {0, 23, 33, 20}},  // square cells: fewer columns
      {80, 25, 0.0, 0, 20, {0, 7, 66, 20}},   // unknown cell shape: the usual 1:2
  };
  for (const Case& c : cases) {
    const TerminalLayout layout = ComputeLayout(c.columns, c.rows, 40, true, c.aspect);
    ASSERT_FALSE(layout.tooSmall) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.textTop, c.textTop) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.textLeft, c.textLeft) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.image, c.image) << c.columns << "x" << c.rows << " aspect " << c.aspect;
    EXPECT_EQ(layout.image.top + layout.image.height, layout.textTop + kPictureRows);
    EXPECT_LE(layout.textTop + kScreenRows, c.rows);
  }
}

}  // namespace
}  // namespace yarn
