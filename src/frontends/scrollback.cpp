// The scrollback ring of the interactive front-ends and the position of a
// view that reads it.
#include "frontends/scrollback.h"

#include <algorithm>

namespace yarn {
namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The screen's rows from the first to the last holding text; empty when none does.
void LiveRows(const Screen& screen, int& first, int& last) {
  first = 1;
  last = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (Trimmed(screen.RowView(row)).empty()) continue;
    if (last == 0) first = row;
    last = row;
  }
}

}  // namespace

void Scrollback::RowsLeaving(const Screen& screen, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kScreenRows);
  // Of rows erased together, the blank ones below the last text are not
  // kept; a blank row scrolling off is, as a line between paragraphs.
  if (last > first)
    while (last >= first && Trimmed(screen.RowView(last)).empty()) --last;
  for (int row = first; row <= last; ++row) Add(screen.RowView(row));
}

void Scrollback::Add(std::string_view row) {
  row = Trimmed(row.substr(0, std::min(row.size(), size_t{kTextColumns})));
  if (row.empty() && (count_ == 0 || KeptLine(count_ - 1).empty())) return;
  size_t slot = 0;
  if (count_ < kCapacity) {
    slot = (first_ + count_) % kCapacity;
    ++count_;
  } else {
    slot = first_;
    first_ = (first_ + 1) % kCapacity;
  }
  std::copy(row.begin(), row.end(), text_[slot].begin());
  length_[slot] = static_cast<uint8_t>(row.size());
}

std::string_view Scrollback::KeptLine(size_t index) const {
  const size_t slot = (first_ + index) % kCapacity;
  return std::string_view(text_[slot].data(), length_[slot]);
}

size_t Scrollback::Lines(const Screen& screen) const {
  int first = 0;
  int last = 0;
  LiveRows(screen, first, last);
  return count_ + static_cast<size_t>(last - first + 1);
}

std::string_view Scrollback::Line(const Screen& screen, size_t index) const {
  if (index < count_) return KeptLine(index);
  int first = 0;
  int last = 0;
  LiveRows(screen, first, last);
  const size_t row = index - count_ + static_cast<size_t>(first);
  if (row > static_cast<size_t>(last)) return {};
  return Trimmed(screen.RowView(static_cast<int>(row)));
}

size_t Scrollback::Rows(const Screen& screen, size_t width) const {
  return RowsFrom(screen, width, 0);
}

size_t Scrollback::ScreenRows(const Screen& screen, size_t width) const {
  return RowsFrom(screen, width, count_);
}

size_t Scrollback::RowsFrom(const Screen& screen, size_t width, size_t firstLine) const {
  width = std::max<size_t>(width, 1);
  size_t rows = 0;
  const size_t lines = Lines(screen);
  for (size_t i = firstLine; i < lines; ++i)
    rows += std::max<size_t>(1, (Line(screen, i).size() + width - 1) / width);
  return rows;
}

std::string_view Scrollback::Row(const Screen& screen, size_t width, size_t index) const {
  width = std::max<size_t>(width, 1);
  const size_t lines = Lines(screen);
  for (size_t i = 0; i < lines; ++i) {
    const std::string_view line = Line(screen, i);
    const size_t rows = std::max<size_t>(1, (line.size() + width - 1) / width);
    if (index < rows) return line.substr(std::min(line.size(), index * width), width);
    index -= rows;
  }
  return {};
}

bool ScrollbackReader::Scroll(size_t total, int lines, int height, size_t onScreen) {
  const size_t rows = static_cast<size_t>(std::max(height, 1));
  const size_t lowest = total > rows ? total - rows : 0;  // the top that shows the newest line last
  bool entered = false;
  if (!reading_) {
    if (lines >= 0) return false;
    reading_ = true;
    entered = true;
    top_ = lowest;
  }
  if (lines < 0) {
    size_t up = static_cast<size_t>(-static_cast<long>(lines));
    // Rows that left the screen are not skipped: the first page up from a
    // screen showing fewer rows than the view starts just above them.
    if (entered) up = std::min(up, onScreen > 0 ? onScreen - 1 : 0);
    if (top_ == 0) return entered;
    top_ = top_ > up ? top_ - up : 0;
    return true;
  }
  top_ += static_cast<size_t>(lines);
  if (top_ > lowest) reading_ = false;
  return true;
}

}  // namespace yarn
