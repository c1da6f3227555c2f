// Tests of where the terminal front-end places the screen and the picture.
#include "frontends/terminal/layout.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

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
      {80, 25, 80, false, 0, 0}, {100, 30, 80, false, 2, 10}, {39, 25, 80, true, 0, 0},
      {80, 23, 80, true, 0, 0},  {39, 40, 40, true, 0, 0},    {41, 26, 40, false, 0, 0},
      {80, 24, 80, false, 0, 0}, {40, 24, 40, false, 0, 0},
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

// 40 to 79 columns show the 80-column text screen broken into pieces; the
// graphics screen cannot be.
TEST(TerminalLayout, NarrowTerminalsBreakTheTextScreen) {
  EXPECT_TRUE(ComputeLayout(40, 24, 80, false, 0.5).narrow);
  EXPECT_TRUE(ComputeLayout(79, 30, 80, false, 0.5).narrow);
  EXPECT_FALSE(ComputeLayout(39, 24, 80, false, 0.5).narrow);
  EXPECT_TRUE(ComputeLayout(39, 24, 80, false, 0.5).tooSmall);
  EXPECT_FALSE(ComputeLayout(80, 24, 80, false, 0.5).narrow);
  EXPECT_TRUE(ComputeLayout(39, 24, 40, true, 0.5).tooSmall);

  std::array<std::string_view, kScreenRows> rows{};
  const std::string banner(70, 'b');
  rows[1] = "Yarnspin";
  rows[3] = banner;
  rows[5] = "How many columns(40/80)?";
  // The cursor after the question's "? " on row 6: leading blank rows are
  // left out, the banner takes two pieces.
  NarrowView view = ComputeNarrowView(rows, 40, 24, 6, 26);
  ASSERT_EQ(view.count, 6);
  EXPECT_EQ(view.pieces[0].row, 2);
  EXPECT_EQ(view.pieces[2].row, 4);
  EXPECT_EQ(view.pieces[2].column, 1);
  EXPECT_EQ(view.pieces[3].row, 4);
  EXPECT_EQ(view.pieces[3].column, 41);
  EXPECT_EQ(view.pieces[5].row, 6);
  EXPECT_EQ(view.cursorY, 5);
  EXPECT_EQ(view.cursorX, 25);
  // More pieces than rows: the newest are shown; a cursor past the text
  // opens a piece of its own.
  for (auto& row : rows) row = banner;
  view = ComputeNarrowView(rows, 40, 24, 24, 75);
  EXPECT_EQ(view.count, 24);
  EXPECT_EQ(view.pieces[23].row, 25);
  EXPECT_EQ(view.cursorY, 24 - 1 - 2);
  EXPECT_EQ(view.cursorX, 34);

  // Text breaks after a blank where a piece has one, the blank kept at the
  // end of its piece; a word longer than the width is cut. The cursor on
  // the next piece's first column is at its start.
  rows = {};
  const std::string words = "I'm in a small kitchen, and I see here a brass lamp. I see an exit north.";
  const std::string longWord = std::string(50, 'w') + " end";
  rows[0] = words;
  rows[1] = longWord;
  view = ComputeNarrowView(rows, 40, 24, 1, 42);
  ASSERT_EQ(view.count, 4);
  EXPECT_EQ(words.substr(0, static_cast<size_t>(view.pieces[0].length)),
            "I'm in a small kitchen, and I see here ");
  EXPECT_EQ(view.pieces[1].column, 40);
  EXPECT_EQ(words.substr(39), "a brass lamp. I see an exit north.");
  EXPECT_EQ(view.cursorY, 1);
  EXPECT_EQ(view.cursorX, 2);
  EXPECT_EQ(view.pieces[2].row, 2);
  EXPECT_EQ(view.pieces[2].length, 40);
  EXPECT_EQ(view.pieces[3].column, 41);
  EXPECT_EQ(view.pieces[3].length, 14);
}

// 24 rows show rows 1 to 24, or rows 2 to 25 while row 25 holds text; in
// graphics mode the picture then has one row less and still ends right above
// the text window.
TEST(TerminalLayout, TwentyFourRowsLeaveOutRowTwentyFiveOrRowOne) {
  struct Case {
    int columns, screenColumns;
    bool graphics, row25;
    int firstRow, lastRow, textTop;
    CellRect image;
  };
  const Case cases[] = {
      {80, 80, false, false, 1, 24, 0, {}},
      {80, 80, false, true, 2, 25, -1, {}},
      {40, 40, true, false, 1, 24, 0, {8, 0, 40, 12}},
      {80, 40, true, false, 1, 24, 0, {0, 7, 66, 20}},
      {80, 40, true, true, 2, 25, -1, {0, 8, 63, 19}},
  };
  for (const Case& c : cases) {
    const TerminalLayout layout = ComputeLayout(c.columns, 24, c.screenColumns, c.graphics, 0.5, c.row25);
    ASSERT_FALSE(layout.tooSmall) << c.columns;
    EXPECT_EQ(layout.firstRow, c.firstRow) << c.columns << " row 25 " << c.row25;
    EXPECT_EQ(layout.lastRow, c.lastRow) << c.columns << " row 25 " << c.row25;
    EXPECT_EQ(layout.textTop, c.textTop) << c.columns << " row 25 " << c.row25;
    EXPECT_EQ(layout.image, c.image) << c.columns << " row 25 " << c.row25;
    // The shown rows are exactly the terminal's.
    EXPECT_EQ(layout.textTop + layout.firstRow - 1, 0);
    EXPECT_EQ(layout.textTop + layout.lastRow - 1, 23);
  }
  // With room for all 25 rows, row 25's text changes nothing.
  EXPECT_EQ(ComputeLayout(80, 25, 80, false, 0.5, true), ComputeLayout(80, 25, 80, false, 0.5, false));
}

}  // namespace
}  // namespace yarn
