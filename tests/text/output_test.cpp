// Tests of PrintMessage: wrapping, take-backs, paging and the printer echo.
#include "text/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/transfer.h"
#include "text/input.h"
#include "text/text_fixture.h"
#include "text/text_line.h"

namespace yarn {
namespace {

using test::Cursor;
using test::CursorOf;
using test::Rig;
using test::Trimmed;

std::string At(const Screen& screen, Cursor at, size_t length) {
  return screen.RowText(at.row).substr(static_cast<size_t>(at.column - 1), length);
}

struct WrapCase {
  int columns;
  Cursor start;
  Cursor first;   // where "abcdefghi" stands at the end
  Cursor second;  // where "xy" stands at the end
  Cursor after;
};

// "abcdefghi " takes ten cells: its blank lands in column start + 9. On row
// 24 the limit is two columns short of the width, and a line end there scrolls.
TEST(PrintMessage, WrapsWhenTheTrailingBlankPassesTheLineLimit) {
  const WrapCase cases[] = {
      {40, {5, 31}, {5, 31}, {6, 1}, {6, 4}},      // blank in the last column still fits
      {40, {5, 32}, {6, 1}, {6, 11}, {6, 14}},     // one column further does not
      {40, {24, 29}, {23, 29}, {24, 1}, {24, 4}},  // blank in column 38 fits; "xy" then scrolls
      {40, {24, 30}, {24, 1}, {24, 11}, {24, 14}}, {80, {3, 71}, {3, 71}, {4, 1}, {4, 4}},
      {80, {3, 72}, {4, 1}, {4, 11}, {4, 14}},     {80, {24, 69}, {23, 69}, {24, 1}, {24, 4}},
      {80, {24, 70}, {24, 1}, {24, 11}, {24, 14}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns from " << c.start);
    Rig rig(c.columns);
    rig.screen.MoveTo(c.start.row, c.start.column);
    Print(*rig, "abcdefghi xy");
    EXPECT_EQ(At(rig.screen, c.first, 9), "abcdefghi");
    EXPECT_EQ(At(rig.screen, c.second, 2), "xy");
    EXPECT_EQ(CursorOf(rig.screen), c.after);
  }
}

// A text with single blanks goes out a row's worth of words at a time; one
// with a double blank word by word, each word meeting the rule on its own.
// Both must show the same, from every column of a middle row and of the last
// rows: words of many lengths, one longer than a row, the last word long.
TEST(PrintMessage, ARowOfWordsAtATimeShowsWhatWordByWordShows) {
  const std::string texts[] = {
      "a bb ccc dddd eeeee ffffff ggggggg hhhhhhhh iiiiiiiii jjjjjjjjjj k lm nop qrst uvwxy",
      "x " + std::string(85, 'w') + " yy zzz",
      "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen",
      "short " + std::string(38, 'q'),
  };
  for (int columns : {40, 80}) {
    for (int row : {3, 23, 24}) {
      for (const std::string& text : texts) {
        // One blank doubled: the first, or the last.
        std::string doubled[2] = {text, text};
        doubled[0].insert(text.find(' '), " ");
        doubled[1].insert(text.rfind(' '), " ");
        for (int column = 1; column <= columns; ++column) {
          std::string shown[3];
          Cursor cursor[3];
          for (int way = 0; way < 3; ++way) {
            Rig rig(columns);
            rig.screen.MoveTo(row, column);
            Print(*rig, way == 0 ? text : doubled[way - 1]);
            Print(*rig, "end");
            cursor[way] = CursorOf(rig.screen);
            shown[way] = rig.Finish();
          }
          SCOPED_TRACE(testing::Message()
                       << columns << " columns from " << (Cursor{row, column}) << ": " << text);
          ASSERT_EQ(shown[0], shown[1]);
          ASSERT_EQ(shown[0], shown[2]);
          ASSERT_EQ(cursor[0], cursor[1]);
          ASSERT_EQ(cursor[0], cursor[2]);
        }
      }
    }
  }
}

// A sentence prints as one text unless a word of it is as long as the row's
// limit: checked against the plain rule (the longest run of letters) on words
// of every length around that limit, anywhere in the text.
TEST(PrintsAsOneText, RefusesExactlyTheTextsWithAWordAsLongAsTheRowsLimit) {
  for (int columns : {40, 80}) {
    Rig rig(columns);
    const size_t limit = static_cast<size_t>(columns - 2);
    for (size_t length = limit - 3; length <= limit + 2; ++length) {
      for (size_t before = 0; before <= 2 * limit + 1; before += 7) {
        TextLine line;
        for (size_t k = 0; k < before; ++k) line.Add(k % 6 == 5 ? ' ' : 'a');
        line.Add(' ');
        line.Add(std::string(length, 'w'));
        line.Add(" end");
        size_t longest = 0;
        size_t run = 0;
        for (char c : line.View()) {
          run = c == ' ' ? 0 : run + 1;
          longest = std::max(longest, run);
        }
        SCOPED_TRACE(testing::Message()
                     << columns << " columns, a word of " << length << " after " << before);
        EXPECT_EQ(PrintsAsOneText(*rig, line), longest < limit);
      }
    }
  }
}

TEST(PrintMessage, BlanksGraveAccentsAndInnerBackslashes) {
  struct Case {
    const char* message;
    const char* shown;  // on the screen and on the printer
  } cases[] = {
      {"", " "},
      {"  two spaces", " two spaces "},
      {"a  b   c", "a b c "},
      {"say `hi`", "say \"hi\" "},
      // A text that begins with a blank goes word by word, accents and all.
      {" `hi`", " \"hi\" "},
      {"  say `hi` to seventeen", " say \"hi\" to seventeen "},
      {"back\\slash", "back\\slash "},
      // Longer texts are looked at sixteen characters at a time: an accent or
      // a double blank in the last characters.
      {"seventeen letters `", "seventeen letters \" "},
      {"`seventeen letters", "\"seventeen letters "},
      {"seventeen letters  x", "seventeen letters x "},
      {"a b c d e f g h i j k l m n o p  q", "a b c d e f g h i j k l m n o p q "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Rig rig(80);
    rig->PrinterEcho = true;
    Print(*rig, c.message);
    const std::string shown = c.shown;
    EXPECT_EQ(rig.screen.RowText(1).substr(0, shown.size()), shown);
    EXPECT_EQ(CursorOf(rig.screen), (Cursor{1, static_cast<int>(shown.size()) + 1}));
    EXPECT_EQ(rig.printer.text, shown);
  }
}

TEST(PrintMessage, LeavesTheChangedTextInMessageOut) {
  Rig rig(80);
  rig->MessageOut = "\\say  `hi`";
  PrintMessage(*rig);
  EXPECT_EQ(rig->MessageOut, "say  \"hi\" ");
}

TEST(PrintMessage, WordLongerThanTheLineGetsOneLineEndThenWraps) {
  Rig rig(40);
  rig.screen.MoveTo(2, 1);
  const std::string word(45, 'w');
  Print(*rig, word);
  EXPECT_EQ(Trimmed(rig.screen, 2), "");
  EXPECT_EQ(Trimmed(rig.screen, 3), std::string(40, 'w'));
  EXPECT_EQ(Trimmed(rig.screen, 4), "wwwww");
  EXPECT_EQ(CursorOf(rig.screen), (Cursor{4, 7}));
}

TEST(PrintMessage, LeadingBackslashesStepBackOneCellEach) {
  struct Case {
    int columns;
    Cursor start;
    int backslashes;
    Cursor x;  // where the "X" that follows is printed
    bool lineEnd;
  } cases[] = {
      {40, {22, 1}, 2, {21, 39}, false},  // column 1 goes to the last cell of the row above
      // Back in the last column "X " no longer fits: the line end that follows
      // shows on the printer.
      {40, {22, 1}, 1, {22, 1}, true},
      {80, {5, 10}, 2, {5, 8}, false},
      {80, {1, 1}, 1, {1, 1}, false},  // no earlier cell: the cursor stays
      {80, {1, 2}, 3, {1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.backslashes << " from " << c.start);
    Rig rig(c.columns);
    rig->PrinterEcho = true;
    rig.screen.MoveTo(c.start.row, c.start.column);
    Print(*rig, std::string(static_cast<size_t>(c.backslashes), '\\') + "X");
    EXPECT_EQ(rig.screen.At(c.x.row, c.x.column), 'X');
    EXPECT_EQ(rig.printer.text,
              std::string(static_cast<size_t>(c.backslashes), '\x7f') + (c.lineEnd ? "\n" : "") + "X ");
  }
}

TEST(PrintMessage, PrinterGetsWordsLineEndsAndRuboutsWhileEchoIsOn) {
  Rig rig(80);
  rig->PrinterEcho = true;
  Print(*rig, "I see an exit north,");
  Print(*rig, "\\\\.");
  EndLine(*rig);
  WriteScreenLine(*rig, "debug line");
  EXPECT_EQ(Trimmed(rig.screen, 1), "I see an exit north.");
  EXPECT_EQ(Trimmed(rig.screen, 2), "debug line");
  EXPECT_EQ(CursorOf(rig.screen), (Cursor{3, 1}));
  EXPECT_EQ(rig.printer.text, "I see an exit north, \x7f\x7f. \n");

  rig->PrinterEcho = false;
  Print(*rig, "quiet `text`");
  EndLine(*rig);
  EXPECT_EQ(rig.printer.text, "I see an exit north, \x7f\x7f. \n");
}

// A word that does not fit on row 24: in picture mode the window is paged
// (beep, key, rows 21 to 24 cleared, word at 21,1); otherwise the screen scrolls.
TEST(EndLine, PagesTheTextWindowOnRow24InPictureModeElseScrolls) {
  struct Case {
    bool picturesOn;
    int beeps;
    int pictureRow;  // where the row-20 marker ends up
    Cursor word;
  } cases[] = {
      {true, 1, 20, {21, 1}},
      {false, 0, 19, {24, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picturesOn);
    Rig rig(40);
    rig->Flag(FLAG_PICTURES_ON) = c.picturesOn ? kTrue : kFalse;
    rig->PrinterEcho = true;
    rig.screen.MoveTo(20, 1);
    rig.screen.Write("PICTURE");
    rig.screen.MoveTo(22, 1);
    rig.screen.Write("old text");
    rig.screen.MoveTo(24, 30);
    Print(*rig, "abcdefghi");
    EXPECT_EQ(rig.sound.beeps, c.beeps);
    EXPECT_EQ(rig.keyboard.keysWaited, c.beeps);
    EXPECT_EQ(Trimmed(rig.screen, c.pictureRow), "PICTURE");
    EXPECT_EQ(At(rig.screen, c.word, 9), "abcdefghi");
    EXPECT_EQ(CursorOf(rig.screen), (Cursor{c.word.row, 11}));
    // The printer is not paged: it still gets one newline.
    EXPECT_EQ(rig.printer.text, "\nabcdefghi ");
    if (c.picturesOn) {
      for (int row = 22; row <= 24; ++row) EXPECT_EQ(Trimmed(rig.screen, row), "") << row;
    }
  }
}

TEST(PageTextWindow, WaitsAndClearsOnlyWhenTheWindowHoldsText) {
  Rig rig(40);
  rig->Flag(FLAG_PICTURES_ON) = kTrue;
  rig.screen.MoveTo(21, 1);
  PageTextWindow(*rig);
  EXPECT_EQ(rig.sound.beeps, 0);
  EXPECT_EQ(rig.keyboard.keysWaited, 0);

  rig.screen.MoveTo(20, 1);
  rig.screen.Write("PICTURE");
  rig.screen.MoveTo(21, 1);
  Print(*rig, "some text in the window");
  PageTextWindow(*rig);
  EXPECT_EQ(rig.sound.beeps, 1);
  EXPECT_EQ(rig.keyboard.keysWaited, 1);
  EXPECT_EQ(Trimmed(rig.screen, 20), "PICTURE");
  EXPECT_EQ(Trimmed(rig.screen, 21), "");
  EXPECT_EQ(CursorOf(rig.screen), (Cursor{21, 1}));
}

// With the scrolling text window (--scroll) nothing waits: a full window moves
// up a row (row 21 leaving, the picture above kept), and the prompt's paging
// only starts a new row.
TEST(EndLine, TheScrollingTextWindowMovesUpInsteadOfWaiting) {
  Rig rig(40);
  rig->options.ScrollText = true;
  rig->Flag(FLAG_PICTURES_ON) = kTrue;
  rig.screen.MoveTo(20, 1);
  rig.screen.Write("PICTURE");
  rig.screen.MoveTo(21, 1);
  for (const char* line : {"one", "two", "three", "four", "five"}) {
    Print(*rig, line);
    EndLine(*rig);
  }
  Print(*rig, "six");
  EXPECT_EQ(rig.sound.beeps, 0);
  EXPECT_EQ(rig.keyboard.keysWaited, 0);
  EXPECT_EQ(Trimmed(rig.screen, 20), "PICTURE");
  EXPECT_EQ(Trimmed(rig.screen, 21), "three");
  EXPECT_EQ(Trimmed(rig.screen, 24), "six");
  PageTextWindow(*rig);
  EXPECT_EQ(rig.keyboard.keysWaited, 0);
  EXPECT_EQ(Trimmed(rig.screen, 23), "six");
  EXPECT_EQ(CursorOf(rig.screen), (Cursor{24, 1}));
}

// A line typed on the scrolling window's last row, long enough to run onto
// the next, and its Enter move only the window's rows: the picture stays.
TEST(EndLine, ALineTypedOnTheScrollingWindowsLastRowLeavesThePicture) {
  Rig rig(40);
  rig->options.ScrollText = true;
  rig->Flag(FLAG_PICTURES_ON) = kTrue;
  rig.screen.MoveTo(20, 1);
  rig.screen.Write("PICTURE");
  rig.screen.MoveTo(24, 1);
  rig.screen.Write("YOU, I WANT YOU TO ");
  rig.keyboard.lines.push_back("take the lamp and go north to the hall");
  std::string line;
  ReadCommandLine(*rig, line);
  EXPECT_EQ(Trimmed(rig.screen, 20), "PICTURE");
  EXPECT_EQ(Trimmed(rig.screen, 22), "YOU, I WANT YOU TO take the lamp and go");
  EXPECT_EQ(Trimmed(rig.screen, 23), "north to the hall");
  EXPECT_EQ(CursorOf(rig.screen), (Cursor{24, 1}));
  EXPECT_EQ(rig.screen.ScrollTop(), 1) << "the whole screen scrolls again after the line";
}

class EndedKeyboard : public test::ScriptedKeyboard {
 public:
  bool WaitKey() override { return false; }
};

TEST(WaitForKey, HitAnyKeyPrintsBeepsAndEndsTheProgramWhenInputHasEnded) {
  Rig rig(80);
  HitAnyKey(*rig);
  EXPECT_EQ(Trimmed(rig.screen, 1), "<Hit any key>");
  EXPECT_EQ(CursorOf(rig.screen), (Cursor{1, 15}));
  EXPECT_EQ(rig.sound.beeps, 1);
  EXPECT_EQ(rig.keyboard.keysWaited, 1);

  EndedKeyboard ended;
  Interpreter in(Platform{rig.screen, ended, rig.sound, rig.timer, rig.printer, rig.files});
  try {
    WaitForKey(in);
    FAIL() << "WaitForKey returned after the input ended";
  } catch (const Transfer& t) {
    EXPECT_EQ(t.kind, Transfer::Kind::EndProgram);
    EXPECT_EQ(t.status, 0);
  }
  EXPECT_EQ(rig.sound.beeps, 2);
}

}  // namespace
}  // namespace yarn
