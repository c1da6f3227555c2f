// The emulated screen. Text cells and the cursor follow the rules the text
// output relies on; in the graphics mode every cell that changes is also
// drawn into the colour-graphics memory, as the adapter's own text output
// does, so the memory alone shows what the player sees.
#include "platform/screen.h"

#include <algorithm>
#include <cstring>

#include "platform/cga_text.h"
#include "platform/tape.h"

namespace yarn {
namespace {

size_t Index(int oneBased) {
  return static_cast<size_t>(oneBased - 1);
}

}  // namespace

Screen::Screen() {
  for (auto& row : cells_) row.fill(' ');
}

void Screen::SetMode(int columns) {
  // The tape writes out the old screen at its old width first.
  Clear();
  columns_ = columns == kGraphicsColumns ? kGraphicsColumns : kTextColumns;
  graphics_ = columns_ == kGraphicsColumns;
  background_ = 0;
  palette_ = 1;
  video_.fill(0);
  ++version_;
}

void Screen::Clear() {
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->BeforeErase(*this, 1, kScreenRows);
  if (history_ != nullptr) history_->RowsLeaving(*this, 1, kScreenRows);
  for (auto& row : cells_) row.fill(' ');
  used_.fill(0);
  if (graphics_) video_.fill(0);
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Screen::EraseRows(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kScreenRows);
  if (first > last) return;
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->BeforeErase(*this, first, last);
  if (history_ != nullptr) history_->RowsLeaving(*this, first, last);
  for (int row = first; row <= last; ++row) {
    // The last cell of the last row stays: writing it would scroll the screen.
    const int lastColumn = row == last ? columns_ - 1 : columns_;
    std::fill_n(Cells(row).begin(), lastColumn, ' ');
    uint8_t& used = used_[Slot(row)];
    if (used <= lastColumn) used = 0;
    if (graphics_) BlankCgaCells(RowsVideo(row, row), row, 1, lastColumn);
  }
  ++version_;
}

void Screen::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, columns_);
  ++version_;
}

void Screen::WriteRows(std::string_view text) {
  // While a line is read the tapes take the echo, row by row: each row's
  // characters just before they are put, the row then counting as written.
  const bool echo = (tapes_[0] != nullptr && tapes_[0]->InLineInput()) ||
                    (tapes_[1] != nullptr && tapes_[1]->InLineInput());
  // As Put would, a row's worth at a time.
  while (!text.empty()) {
    const size_t n = std::min(text.size(), static_cast<size_t>(columns_ - column_ + 1));
    const std::string_view part = text.substr(0, n);
    if (echo) {
      for (Tape* tape : tapes_) {
        if (tape != nullptr && tape->InLineInput()) {
          tape->EchoText(part);
          tape->MarkWritten(row_);
        }
      }
    }
    std::memcpy(Cells(row_).data() + Index(column_), part.data(), n);
    Used(row_, column_ - 1 + static_cast<int>(n));
    if (graphics_) DrawCgaText(RowsVideo(row_, row_), row_, column_, part);
    column_ += static_cast<int>(n);
    text.remove_prefix(n);
    ++version_;
    if (column_ > columns_) NewLine();
  }
}

void Screen::Put(char c) {
  for (Tape* tape : tapes_) {
    if (tape != nullptr && tape->InLineInput()) {
      tape->EchoChar(c);
      tape->MarkWritten(row_);
    }
  }
  Cells(row_)[Index(column_)] = c;
  Used(row_, column_);
  DrawCell(row_, column_);
  ++version_;
  if (++column_ > columns_) NewLine();
}

void Screen::NewLine() {
  column_ = 1;
  // Row 25 is outside the scrolling area; a line end there acts as on row 24.
  if (row_ >= kLastScrollRow) {
    if (scrollTop_ > 1)
      ScrollRows(scrollTop_, kLastScrollRow);
    else
      ScrollUp();
    row_ = kLastScrollRow;
  } else {
    ++row_;
  }
  ++version_;
}

void Screen::ScrollRows(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kLastScrollRow);
  if (first >= last) return;
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->RowsScrollingUp(*this, first, last);
  if (history_ != nullptr) history_->RowsLeaving(*this, first, first);
  for (int row = first; row <= last; ++row) {
    if (row < last) {
      Cells(row) = Cells(row + 1);
      used_[Slot(row)] = used_[Slot(row + 1)];
    } else {
      Cells(row).fill(' ');
      used_[Slot(row)] = 0;
    }
    for (int column = 1; column <= columns_; ++column) DrawCell(row, column);
  }
  ++version_;
}

char Screen::At(int row, int column) const {
  if (row < 1 || row > kScreenRows || column < 1 || column > columns_) return ' ';
  return Cells(row)[Index(column)];
}

std::string Screen::RowText(int row) const {
  return std::string(RowView(row));
}

void Screen::SetBackground(uint8_t value) {
  background_ = value;
  ++version_;
}

void Screen::SetPalette(uint8_t value) {
  palette_ = value;
  ++version_;
}

void Screen::BeginLineInput() {
  lineInput_ = true;
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->BeginLineInput(*this);
}

void Screen::EndLineInput() {
  lineInput_ = false;
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->EndLineInput(*this);
}

void Screen::Finish() {
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->Finish(*this);
}

void Screen::Restore(const Screen& saved) {
  // The tapes write out what is still unwritten, as at an erase; the restored
  // rows with text were read before, so they are not written again.
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->BeforeErase(*this, 1, kScreenRows);
  const std::array<Tape*, 2> tapes = tapes_;
  ScreenHistory* const history = history_;
  const uint64_t version = version_;
  const bool lineInput = lineInput_;
  *this = saved;
  tapes_ = tapes;
  history_ = history;
  lineInput_ = lineInput;
  version_ = std::max(version, saved.version_) + 1;
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->AfterRestore(*this);
}

void Screen::ScrollUp() {
  for (Tape* tape : tapes_)
    if (tape != nullptr) tape->ScreenScrolling(*this);
  if (history_ != nullptr) history_->RowsLeaving(*this, 1, 1);
  // Row 1 leaves; its cells become the blank row 24.
  top_ = static_cast<int>(Slot(2));
  Cells(kLastScrollRow).fill(' ');
  used_[Slot(kLastScrollRow)] = 0;
  if (graphics_) ScrollCgaRows(video_.Values());
}

void Screen::DrawCell(int row, int column) {
  if (graphics_)
    DrawCgaCell(RowsVideo(row, row), row, column, static_cast<unsigned char>(Cells(row)[Index(column)]));
}

std::array<uint8_t, kVideoBytes>& Screen::RowsVideo(int first, int last) {
  // A text row is four scan lines of each half, one after another.
  first = std::clamp(first, 1, kScreenRows);
  last = std::clamp(last, first, kScreenRows);
  const size_t bytes = static_cast<size_t>(last - first + 1) * (kCellPixels / 2) * kLineBytes;
  const int line = (first - 1) * kCellPixels;
  video_.Change(ScanLineOffset(line), bytes);
  return video_.Change(ScanLineOffset(line + 1), bytes);
}

void EchoTypedLine(Screen& screen, std::string_view line) {
  screen.BeginLineInput();
  screen.Write(line);
  screen.NewLine();
  screen.EndLineInput();
}

}  // namespace yarn
