// Tests of the emulated screen's cursor rules, scrolling, modes and erasing.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "platform/cga_text.h"
#include "support/text_helpers.h"

namespace yarn {
namespace {

using test::Trimmed;

// Rows 1, 2 and 25 carry markers, so a scroll shows as "two" reaching row 1
// while row 25 stays.
void MarkRows(Screen& screen) {
  screen.MoveTo(1, 1);
  screen.Write("one");
  screen.MoveTo(2, 1);
  screen.Write("two");
  // "bottom" ends at column 7, well short of either row width, so writing on row 25 causes no
  // wrap. The cursor is left there, so callers must place it again before testing a move.
  screen.MoveTo(25, 1);
  screen.Write("bottom");
}

TEST(Screen, CursorWrapsAndScrollsOnlyRowsOneToTwentyFour) {
  struct Case {
    const char* name;
    int columns, row, column;
    bool newLine;  // else one character is written
    int endRow, endColumn;
    bool scrolled;
  } cases[] = {
      {"last column wraps", 80, 5, 80, false, 6, 1, false},
      {"last column of 40 wraps", 40, 3, 40, false, 4, 1, false},
      {"inside the row", 80, 5, 10, false, 5, 11, false},
      {"last cell of row 24 scrolls", 80, 24, 80, false, 24, 1, true},
      {"newline on row 23", 40, 23, 7, true, 24, 1, false},
      {"newline on row 24 scrolls", 40, 24, 7, true, 24, 1, true},
      {"newline on row 25 acts as on 24", 80, 25, 3, true, 24, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    // The mode is set before the markers because a mode change blanks the text and sends the
    // cursor home.
    screen.SetMode(c.columns);
    MarkRows(screen);
    screen.MoveTo(c.row, c.column);
    if (c.newLine) {
      screen.NewLine();
    } else {
      screen.Put('x');
    }
    EXPECT_EQ(screen.Row(), c.endRow);
    EXPECT_EQ(screen.Column(), c.endColumn);
    // A scroll moves row 2 up to row 1, so "two" there proves that it happened, and "one" that it
    // did not.
    EXPECT_EQ(Trimmed(screen, 1), c.scrolled ? "two" : "one");
    EXPECT_EQ(Trimmed(screen, 25), "bottom");
    if (c.scrolled) {
      EXPECT_EQ(Trimmed(screen, 24), "");
      if (!c.newLine) {
        // The character was put in the last cell of row 24 before the scroll, so it must now stand
        // one row higher in the same column: written at (24, 80), found at (23, 80).
        EXPECT_EQ(screen.At(23, c.columns), 'x');
      }
    }
  }
}

TEST(Screen, MoveToClampsToTheScreen) {
  struct Case {
    int row, column, wantRow, wantColumn;
  } cases[] = {{0, 0, 1, 1}, {26, 41, 25, 40}, {-5, 20, 1, 20}, {12, 100, 12, 40}};
  Screen screen;
  screen.SetMode(40);
  // One screen serves all the cases, since MoveTo takes absolute positions. Row and column are
  // clamped separately: (-5, 20) becomes (1, 20), with the valid column kept.
  for (const Case& c : cases) {
    screen.MoveTo(c.row, c.column);
    EXPECT_EQ(screen.Row(), c.wantRow) << c.row << "," << c.column;
    EXPECT_EQ(screen.Column(), c.wantColumn) << c.row << "," << c.column;
  }
  // Reads outside the screen are not errors: a cell reads as a blank and a row as an empty view.
  EXPECT_EQ(screen.At(0, 1), ' ');
  EXPECT_EQ(screen.At(1, 41), ' ');
  EXPECT_EQ(screen.RowView(26), "");
}

TEST(Screen, EraseRowsBlanksTheWindowButNotItsLastCell) {
  Screen screen;
  screen.SetMode(40);
  for (int row = 20; row <= 25; ++row) {
    screen.MoveTo(row, 1);
    // One character short of the 40 columns: a full row would wrap, and on row 24 it would scroll
    // the rows already filled.
    screen.Write(std::string(39, 'a'));
  }
  // The cells blanked are drawn blank; the very last cell is not touched.
  screen.Video().fill(0x55);
  std::array<uint8_t, kVideoBytes> expected;
  expected.fill(0x55);
  // The loop blanks columns 1 to 40 on rows 21 to 23 but stops at 39 on row 24, leaving the 0x55
  // pattern in cell (24, 40).
  for (int row = 21; row <= 24; ++row)
    for (int column = 1; column <= (row == 24 ? 39 : 40); ++column) DrawCgaCell(expected, row, column, ' ');
  // The cursor is parked outside the erased rows, so the last two checks show that the erase
  // leaves it where it was.
  screen.MoveTo(5, 5);
  screen.EraseRows(21, 24);
  for (int row = 21; row <= 24; ++row) EXPECT_EQ(Trimmed(screen, row), "") << row;
  EXPECT_EQ(Trimmed(screen, 20), std::string(39, 'a'));
  EXPECT_EQ(Trimmed(screen, 25), std::string(39, 'a'));
  // Column 40 held no text before the erase, so the row checks above cannot tell whether the last
  // cell was skipped. This comparison can.
  EXPECT_EQ(screen.Video(), expected);
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Column(), 5);
}

// The tape reads a row only up to RowUsed: every cell after it must be a
// blank, whatever wrote, scrolled, erased or restored the rows before.
TEST(Screen, EveryCellAfterARowsUsedPartIsBlank) {
  // The fixed seed repeats the same steps on each run, so the step number in a failure message can
  // be reproduced.
  std::mt19937 random(23);
  const auto pick = [&](int first, int last) {
    return std::uniform_int_distribution<int>(first, last)(random);
  };
  for (int columns : {40, 80}) {
    Screen screen;
    screen.SetMode(columns);
    // The saved copy starts as a blank screen of the same width, so a restore before the first
    // save is valid and no restore mixes 40 and 80 columns.
    Screen saved = screen;
    for (int step = 0; step < 3000; ++step) {
      switch (pick(0, 7)) {
        case 0:
        case 1:
          screen.MoveTo(pick(1, kScreenRows), pick(1, columns));
          // Up to 90 characters is longer than either row width, so some writes wrap, and low on
          // the screen they scroll too.
          screen.Write(std::string(static_cast<size_t>(pick(1, 90)), static_cast<char>(pick('a', 'z'))));
          break;
        case 2:
          screen.Put(pick(0, 1) == 0 ? ' ' : 'x');
          break;
        case 3:
          screen.NewLine();
          break;
        case 4:
          screen.ScrollRows(pick(1, kLastScrollRow), pick(1, kLastScrollRow));
          break;
        case 5:
          // The two rows are picked independently, so the first can lie below the last. Such a
          // call must keep the rule as well.
          screen.EraseRows(pick(1, kScreenRows), pick(1, kScreenRows));
          break;
        case 6:
          screen.SetScrollTop(pick(0, 3) == 0 ? pick(2, 20) : 1);
          break;
        default:
          if (pick(0, 1) == 0)
            saved = screen;
          else
            screen.Restore(saved);
          break;
      }
      for (int row = 1; row <= kScreenRows; ++row) {
        // The used part is a prefix of the row, so cutting off its length leaves the tail. A fully
        // used row gives an empty tail, which passes.
        const std::string_view rest = screen.RowView(row).substr(screen.RowUsed(row).size());
        ASSERT_EQ(rest.find_first_not_of(' '), std::string_view::npos)
            << "row " << row << " after step " << step;
      }
    }
  }
}

TEST(Screen, GraphicsModeDrawsEveryCellIntoTheVideoMemory) {
  Screen screen;
  screen.SetMode(40);
  std::array<uint8_t, kVideoBytes> expected{};
  // "Hi" fills columns 39 and 40, so the cursor wraps to row 23 without a scroll and both letters
  // stay on row 22.
  screen.MoveTo(22, 39);
  screen.Write("Hi");
  DrawCgaCell(expected, 22, 39, 'H');
  DrawCgaCell(expected, 22, 40, 'i');
  EXPECT_EQ(screen.Video(), expected);

  screen.MoveTo(24, 1);
  screen.Write("ok");
  screen.NewLine();
  DrawCgaCell(expected, 24, 1, 'o');
  DrawCgaCell(expected, 24, 2, 'k');
  // The expected image is scrolled after "ok" is drawn, in the same order as the screen did it.
  // The earlier "Hi" moves up with it.
  ScrollCgaRows(expected);
  EXPECT_EQ(screen.Video(), expected);

  // A nonzero pattern is needed first: on memory that is mostly zero, a Clear that skipped bytes
  // could go unnoticed.
  screen.Video().fill(0x55);
  screen.Clear();
  EXPECT_EQ(screen.Video(), (std::array<uint8_t, kVideoBytes>{}));
}

TEST(Screen, TextModeLeavesTheVideoMemoryAlone) {
  Screen screen;
  screen.SetMode(80);
  screen.Video().fill(0x55);
  screen.Write("text");
  screen.MoveTo(24, 1);
  // From row 24 this is a scroll, which in graphics mode would shift the video memory.
  screen.NewLine();
  screen.Clear();
  EXPECT_EQ(screen.Video()[0], 0x55);
  EXPECT_EQ(screen.Video()[kVideoBytes - 1], 0x55);
}

TEST(Screen, ModeChangeResetsColoursMemoryAndCursor) {
  Screen screen;
  screen.SetMode(40);
  screen.SetBackground(4);
  screen.SetPalette(0);
  screen.Video().fill(0x55);
  screen.MoveTo(10, 10);
  screen.Write("x");
  screen.SetMode(80);
  EXPECT_EQ(screen.Columns(), 80);
  EXPECT_FALSE(screen.Graphics());
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(screen.Palette(), 1);
  EXPECT_EQ(screen.Video()[100], 0);
  EXPECT_EQ(Trimmed(screen, 10), "");
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Column(), 1);
}

TEST(Screen, VersionGrowsOnEveryChange) {
  Screen screen;
  screen.SetMode(40);
  const std::function<void(Screen&)> changes[] = {
      [](Screen& s) { s.Put('a'); },          [](Screen& s) { s.NewLine(); },
      [](Screen& s) { s.MoveTo(3, 3); },      [](Screen& s) { s.Clear(); },
      [](Screen& s) { s.EraseRows(21, 24); }, [](Screen& s) { s.SetBackground(2); },
      [](Screen& s) { s.SetPalette(0); },     [](Screen& s) { s.Touch(); },
  };
  for (const auto& change : changes) {
    // The changes run one after another on the same screen, so the version is read afresh before
    // each. The size of the step does not matter, just that it grows.
    const uint64_t before = screen.Version();
    change(screen);
    EXPECT_GT(screen.Version(), before);
  }
}

}  // namespace
}  // namespace yarn
