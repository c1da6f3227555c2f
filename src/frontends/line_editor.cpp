// The shared line editor: each key's effect on the line, the caret and the
// history, drawn on the emulated screen as it is typed.
#include "frontends/line_editor.h"

#include <algorithm>

#include "platform/screen.h"

namespace yarn {
namespace {

bool Printable(char c) {
  return c >= ' ' && c <= '~';
}

}  // namespace

LineEditor::LineEditor() {
  // Every string the editor keeps gets its full capacity now, so editing and
  // recalling lines never allocates.
  line_.reserve(kMaxInputLine);
  draft_.reserve(kMaxInputLine);
  for (std::string& entry : history_) entry.reserve(kMaxInputLine);
}

void LineEditor::Begin(Screen& screen) {
  line_.clear();
  draft_.clear();
  caret_ = 0;
  reached_ = 0;
  shown_ = 0;
  browsing_ = 0;
  cells_[0] = Cell{screen.Row(), screen.Column()};
}

EditResult LineEditor::Press(Screen& screen, EditKey key, char c) {
  switch (key) {
    case EditKey::Character:
      if (!Printable(c) || line_.size() >= kMaxInputLine) return EditResult::Refused;
      line_.insert(caret_, 1, c);
      ++caret_;
      Render(screen, caret_ - 1);
      return EditResult::Editing;
    case EditKey::Backspace:
      if (caret_ == 0) return EditResult::Refused;
      --caret_;
      line_.erase(caret_, 1);
      Render(screen, caret_);
      return EditResult::Editing;
    case EditKey::Delete:
      if (caret_ >= line_.size()) return EditResult::Refused;
      line_.erase(caret_, 1);
      Render(screen, caret_);
      return EditResult::Editing;
    case EditKey::Left:
      if (caret_ == 0) return EditResult::Refused;
      --caret_;
      break;
    case EditKey::Right:
      if (caret_ >= line_.size()) return EditResult::Refused;
      ++caret_;
      break;
    case EditKey::Home:
      caret_ = 0;
      break;
    case EditKey::End:
      caret_ = line_.size();
      break;
    case EditKey::HistoryUp:
      if (browsing_ >= historyCount_) return EditResult::Refused;
      if (browsing_ == 0) draft_ = line_;
      ++browsing_;
      line_ = HistoryEntry(browsing_);
      Recall(screen);
      return EditResult::Editing;
    case EditKey::HistoryDown:
      if (browsing_ == 0) return EditResult::Refused;
      --browsing_;
      line_ = browsing_ == 0 ? draft_ : HistoryEntry(browsing_);
      Recall(screen);
      return EditResult::Editing;
    case EditKey::Enter:
      // The cursor leaves the end of the line, as after the plain echo.
      screen.MoveTo(cells_[line_.size()].row, cells_[line_.size()].column);
      screen.NewLine();
      Remember();
      return EditResult::Done;
  }
  MoveCaret(screen);
  return EditResult::Editing;
}

void LineEditor::Replace(Screen& screen, std::string_view text) {
  line_.clear();
  for (const char c : text)
    if (Printable(c) && line_.size() < kMaxInputLine) line_.push_back(c);
  browsing_ = 0;
  Recall(screen);
}

void LineEditor::Recall(Screen& screen) {
  caret_ = line_.size();
  Render(screen, 0);
}

void LineEditor::Render(Screen& screen, size_t from) {
  const size_t end = std::max(line_.size(), shown_);
  for (size_t i = from; i < end; ++i) PutCell(screen, i, i < line_.size() ? line_[i] : ' ');
  shown_ = line_.size();
  MoveCaret(screen);
}

void LineEditor::PutCell(Screen& screen, size_t index, char c) {
  const Cell at = cells_[index];
  // Only a line far longer than the screen could push its start off the top.
  if (at.row < 1) return;
  screen.MoveTo(at.row, at.column);
  // Writing the last cell of a scrolling row moves the whole screen up. That
  // happens when the line first reaches that cell; a cell once written has
  // moved up with the screen, so rewriting it never scrolls again.
  const bool scrolls = screen.Column() == screen.Columns() && screen.Row() >= kLastScrollRow;
  screen.Put(c);
  if (scrolls)
    for (size_t j = 0; j <= reached_; ++j)
      if (cells_[j].row <= kLastScrollRow) --cells_[j].row;
  if (index == reached_) {
    ++reached_;
    cells_[reached_] = Cell{screen.Row(), screen.Column()};
  }
}

void LineEditor::MoveCaret(Screen& screen) const {
  const Cell at = cells_[caret_];
  if (at.row >= 1) screen.MoveTo(at.row, at.column);
}

void LineEditor::Remember() {
  browsing_ = 0;
  if (line_.empty() || (historyCount_ > 0 && HistoryEntry(1) == line_)) return;
  history_[historyNext_] = line_;
  historyNext_ = (historyNext_ + 1) % kHistorySize;
  historyCount_ = std::min(historyCount_ + 1, kHistorySize);
}

const std::string& LineEditor::HistoryEntry(size_t back) const {
  return history_[(historyNext_ + kHistorySize - back) % kHistorySize];
}

}  // namespace yarn
