#pragma once
// The line editor of the interactive front-ends: typing (inserting at the
// caret), backspace and delete, left and right, home and end, and a history of
// earlier lines on up and down, within the 255-character input line.
//
// It is pure logic on the emulated screen: the line is shown where the input
// began and wraps onto the next rows as the screen's own cursor rules make it;
// the screen's cursor is kept at the caret, so a front-end shows the caret by
// showing the cursor. Typing a line without edits leaves the screen exactly as
// the plain keyboard's echo of the same line does, so a recorded game replays
// to the same screen.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace yarn {

class Screen;

enum class EditKey { Character, Backspace, Delete, Left, Right, Home, End, HistoryUp, HistoryDown, Enter };

enum class EditResult {
  Editing,  // the key did its work; the line goes on
  Refused,  // the key could do nothing (line full, nothing to delete, no more history)
  Done,     // Enter: the line is complete
};

class LineEditor {
 public:
  static constexpr size_t kHistorySize = 32;

  LineEditor();

  // Starts a new line at the screen's cursor.
  void Begin(Screen& screen);
  // Applies one key; `c` is the character typed for EditKey::Character
  // (printable ASCII only). On Done the line is echoed whole, the cursor is at
  // the start of the next row and Line() holds the line, which also goes into
  // the history unless it is empty or repeats the latest entry.
  EditResult Press(Screen& screen, EditKey key, char c = '\0');

  // Replaces the whole line with `text` (printable ASCII, cut at the line's
  // length), caret at its end, as if it had been typed.
  void Replace(Screen& screen, std::string_view text);

  const std::string& Line() const { return line_; }
  bool Empty() const { return line_.empty(); }

 private:
  struct Cell {
    int row = 1;
    int column = 1;
  };

  // Shows the line from character `from` on, blanks what an earlier, longer
  // version left behind, and puts the cursor at the caret.
  void Render(Screen& screen, size_t from);
  void PutCell(Screen& screen, size_t index, char c);
  void MoveCaret(Screen& screen) const;
  // Shows a line taken from the history (or the draft), caret at its end.
  void Recall(Screen& screen);
  void Remember();
  const std::string& HistoryEntry(size_t back) const;  // 1 = the latest

  std::string line_;
  std::string draft_;  // the line being typed while the history is browsed
  size_t caret_ = 0;
  // Where each character of the line is on the screen: cells_[i] for
  // character i, cells_[shown] the cell after the last one written. Known for
  // every index up to reached_; they move up with the screen when it scrolls.
  std::array<Cell, kMaxInputLine + 1> cells_{};
  size_t reached_ = 0;  // cells written for this line so far (the furthest extent)
  size_t shown_ = 0;    // cells that hold characters of some version of the line

  std::array<std::string, kHistorySize> history_;
  size_t historyCount_ = 0;
  size_t historyNext_ = 0;  // slot the next entry goes into
  size_t browsing_ = 0;     // 0: the draft; n: the n-th latest entry
};

}  // namespace yarn
