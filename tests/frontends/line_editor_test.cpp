// Tests of the shared line editor's keys on the emulated screen.
#include "frontends/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace yarn {
namespace {

// Keys are written as text: a character types itself, <B> backspace, <D>
// delete, <L> <R> left and right, <H> home, <E> end, <U> <N> history up and
// down, and a newline is Enter.
struct KeyRig {
  explicit KeyRig(int columns = 40) { screen.SetMode(columns); }

  void At(int row, int column) {
    screen.MoveTo(row, column);
    editor.Begin(screen);
  }

  // Presses the keys; returns the results of those that were refused, by position.
  std::vector<size_t> Keys(std::string_view keys) {
    std::vector<size_t> refused;
    for (size_t i = 0; i < keys.size(); ++i) {
      const size_t at = i;
      if (ended) editor.Begin(screen);
      ended = false;
      EditResult result;
      if (keys[i] == '<' && i + 2 < keys.size() && keys[i + 2] == '>') {
        result = editor.Press(screen, Named(keys[i + 1]));
        i += 2;
      } else if (keys[i] == '\n') {
        result = editor.Press(screen, EditKey::Enter);
        ended = true;
      } else {
        result = editor.Press(screen, EditKey::Character, keys[i]);
      }
      if (result == EditResult::Refused) refused.push_back(at);
    }
    return refused;
  }

  static EditKey Named(char name) {
    switch (name) {
      case 'B':
        return EditKey::Backspace;
      case 'D':
        return EditKey::Delete;
      case 'L':
        return EditKey::Left;
      case 'R':
        return EditKey::Right;
      case 'H':
        return EditKey::Home;
      case 'E':
        return EditKey::End;
      case 'U':
        return EditKey::HistoryUp;
      case 'N':
        return EditKey::HistoryDown;
    }
    ADD_FAILURE() << "no key <" << name << ">";
    return EditKey::Enter;
  }

  std::string Rows(int first, int last) const {
    std::string text;
    for (int row = first; row <= last; ++row) text.append(screen.RowView(row)).push_back('|');
    return text;
  }

  Screen screen;
  LineEditor editor;
  bool ended = false;  // Enter ended a line: the next key starts a new one
};

std::string Padded(std::string_view text, size_t width = 40) {
  std::string row(text);
  row.resize(width, ' ');
  return row;
}

TEST(LineEditor, EditingKeysChangeTheLineAndTheScreenRow) {
  struct Case {
    const char* keys;
    const char* line;
  };
  const Case cases[] = {
      {"look", "look"},
      {"lokk<B><B>ok", "look"},
      {"lok<L>o", "look"},
      {"ook<H>l", "look"},
      {"xlook<H><D>", "look"},
      {"lo<H><E>ok", "look"},
      {"loXok<L><L><B>", "look"},
      {"look<L><L><R><R>", "look"},
      {"get lamp<H><R><R><R><D><D><D><D><D>", "get"},
      {"xlook<H><R><B>", "look"},  // backspace takes the line's first character
      {"x<B>look", "look"},
  };
  for (const Case& c : cases) {
    KeyRig rig;
    rig.At(21, 5);
    rig.Keys(c.keys);
    EXPECT_EQ(rig.editor.Line(), c.line) << c.keys;
    // What an earlier, longer version left behind is blanked.
    EXPECT_EQ(rig.screen.RowText(21), Padded(std::string(4, ' ') + c.line)) << c.keys;
  }
}

TEST(LineEditor, CaretIsTheScreenCursorAndEnterLeavesFromTheLineEnd) {
  KeyRig rig;
  rig.At(21, 5);
  rig.Keys("look<L><L>");
  EXPECT_EQ(rig.screen.Row(), 21);
  EXPECT_EQ(rig.screen.Column(), 7);
  rig.Keys("\n");
  EXPECT_EQ(rig.editor.Line(), "look");
  EXPECT_EQ(rig.screen.Row(), 22);
  EXPECT_EQ(rig.screen.Column(), 1);
}

TEST(LineEditor, KeysWithNothingToDoAreRefused) {
  KeyRig rig;
  rig.At(21, 1);
  // Backspace and left at the start, delete and right at the end, history
  // with none, and a character that cannot be typed.
  EXPECT_EQ(rig.Keys("<B><L>ab<D><R><U><N>\t"), (std::vector<size_t>{0, 3, 8, 11, 14, 17, 20}));
  EXPECT_EQ(rig.editor.Line(), "ab");
}

TEST(LineEditor, TheLineHoldsAtMost255Characters) {
  KeyRig rig(80);
  rig.At(1, 1);
  const std::string full(kMaxInputLine, 'x');
  EXPECT_TRUE(rig.Keys(full).empty());
  EXPECT_EQ(rig.Keys("y<H>z"), (std::vector<size_t>{0, 4}));
  EXPECT_EQ(rig.editor.Line(), full);
  rig.Keys("<E><B>y");
  EXPECT_EQ(rig.editor.Line(), std::string(kMaxInputLine - 1, 'x') + "y");
}

// Typing a line straight through gives the same screen as the plain
// keyboard's echo, wherever it starts: on a middle row, wrapping, and at the
// bottom where it scrolls (also when it ends in the very last cell).
TEST(LineEditor, PlainTypingMatchesTheEchoOfTheSameLine) {
  struct Case {
    int row;
    int column;
    size_t length;
  };
  const Case cases[] = {{21, 1, 10}, {21, 30, 25}, {24, 30, 15}, {23, 31, 50}, {24, 1, 40}, {22, 17, 255}};
  for (const Case& c : cases) {
    std::string line;
    for (size_t i = 0; i < c.length; ++i) line.push_back(static_cast<char>('a' + i % 26));
    KeyRig typed;
    KeyRig echoed;
    for (KeyRig* rig : {&typed, &echoed}) {
      for (int row = 1; row <= 24; ++row) {
        rig->screen.MoveTo(row, 1);
        rig->screen.Write("row " + std::to_string(row));
      }
    }
    typed.At(c.row, c.column);
    typed.Keys(line + "\n");
    echoed.screen.MoveTo(c.row, c.column);
    EchoTypedLine(echoed.screen, line);
    EXPECT_EQ(typed.Rows(1, 25), echoed.Rows(1, 25)) << c.row << "," << c.column << " " << c.length;
    EXPECT_EQ(typed.screen.Video(), echoed.screen.Video());
    EXPECT_EQ(typed.screen.Row(), echoed.screen.Row());
    EXPECT_EQ(typed.screen.Column(), echoed.screen.Column());
  }
}

TEST(LineEditor, EditsAcrossTheWrapKeepEveryCellInPlace) {
  KeyRig rig;
  rig.At(21, 31);
  rig.Keys("0123456789abcdefghij");  // 10 on row 21, 10 on row 22
  rig.Keys("<H><R><R>XY");           // inserting shifts the rest onto row 22
  EXPECT_EQ(rig.Rows(21, 22),
            Padded(std::string(30, ' ') + "01XY234567") + "|" + Padded("89abcdefghij") + "|");
  rig.Keys("<E><B><B><B><B><B><B><B><B><B><B><B><B>");  // back across the wrap
  EXPECT_EQ(rig.Rows(21, 22), Padded(std::string(30, ' ') + "01XY234567") + "|" + Padded("") + "|");
  EXPECT_EQ(rig.screen.Row(), 22);
  EXPECT_EQ(rig.screen.Column(), 1);
}

TEST(LineEditor, EditingAfterTheScreenScrolledDoesNotScrollAgain) {
  KeyRig rig;
  rig.screen.MoveTo(1, 1);
  rig.screen.Write("top");
  rig.At(24, 31);
  rig.Keys("0123456789abcde");  // the 10th character fills row 24 and scrolls
  EXPECT_EQ(rig.screen.RowText(1), Padded(""));
  EXPECT_EQ(rig.Rows(23, 24), Padded(std::string(30, ' ') + "0123456789") + "|" + Padded("abcde") + "|");
  // Deleting back to the start and typing again rewrites the same cells.
  rig.Keys("<B><B><B><B><B><B><B><B><B><B><B><B><B><B><B>xyz<H><D>");
  EXPECT_EQ(rig.Rows(23, 24), Padded(std::string(30, ' ') + "yz") + "|" + Padded("") + "|");
  rig.Keys("\n");
  EXPECT_EQ(rig.editor.Line(), "yz");
  EXPECT_EQ(rig.screen.Row(), 24);
}

TEST(LineEditor, HistoryRecallsEarlierLinesAndKeepsTheDraft) {
  KeyRig rig;
  rig.At(21, 1);
  rig.Keys("one\ntwo\n\ntwo\nthree\n");  // the empty line and the repeat are not kept
  rig.Keys("dra");
  rig.Keys("<U>");
  EXPECT_EQ(rig.editor.Line(), "three");
  EXPECT_EQ(rig.screen.Column(), 6);
  rig.Keys("<U><U>");
  EXPECT_EQ(rig.editor.Line(), "one");
  EXPECT_EQ(rig.Keys("<U>"), std::vector<size_t>{0});
  rig.Keys("<N>");
  EXPECT_EQ(rig.editor.Line(), "two");
  rig.Keys("<B>o");  // editing a recalled line changes the line, not the history
  rig.Keys("<N><N>");
  EXPECT_EQ(rig.editor.Line(), "dra");
  EXPECT_EQ(rig.screen.RowText(rig.screen.Row()), Padded("dra"));
  rig.Keys("<U><U>");
  EXPECT_EQ(rig.editor.Line(), "two");
}

TEST(LineEditor, HistoryForgetsTheOldestLines) {
  KeyRig rig(80);
  rig.At(1, 1);
  for (size_t i = 0; i <= LineEditor::kHistorySize; ++i) rig.Keys("line " + std::to_string(i) + "\n");
  for (size_t i = 0; i < LineEditor::kHistorySize; ++i) rig.Keys("<U>");
  EXPECT_EQ(rig.editor.Line(), "line 1");
  EXPECT_EQ(rig.Keys("<U>"), std::vector<size_t>{0});
}

}  // namespace
}  // namespace yarn
