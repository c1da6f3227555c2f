// Placing the emulated screen and the picture in a terminal of any size.
#include "frontends/terminal/layout.h"

#include <algorithm>
#include <cmath>

namespace yarn {
namespace {

// The picture area is 320x160 pixels of a 320x200 screen shown at 4:3, so it
// is seen 5 wide by 3 high.
constexpr double kPictureAspect = 5.0 / 3.0;

}  // namespace

TerminalLayout ComputeLayout(int terminalColumns, int terminalRows, int screenColumns, bool graphics,
                             double cellAspect, bool row25HasText) {
  TerminalLayout layout;
  if (!graphics && terminalColumns < screenColumns && terminalColumns >= kNarrowestColumns &&
      terminalRows >= kFewestRows) {
    layout.narrow = true;
    return layout;
  }
  if (terminalColumns < screenColumns || terminalRows < kFewestRows) {
    layout.tooSmall = true;
    return layout;
  }
  if (terminalRows < kScreenRows) {
    layout.firstRow = row25HasText ? 2 : 1;
    layout.lastRow = row25HasText ? kScreenRows : kScreenRows - 1;
  }
  const int shownRows = layout.lastRow - layout.firstRow + 1;
  layout.textLeft = (terminalColumns - screenColumns) / 2;
  if (!graphics) {
    layout.textTop = (terminalRows - shownRows) / 2 - (layout.firstRow - 1);
    return layout;
  }
  if (!(cellAspect > 0.1 && cellAspect < 10)) cellAspect = 0.5;
  // The largest image of the picture's shape above the text window.
  const int windowRows = layout.lastRow - kPictureRows;
  const int spareRows = terminalRows - windowRows;
  const int widest = static_cast<int>(spareRows * kPictureAspect / cellAspect);
  const int width = std::max(1, std::min(terminalColumns, widest));
  const int height =
      std::clamp(static_cast<int>(std::lround(width * cellAspect / kPictureAspect)), 1, spareRows);
  // The band above the text window holds at least the rows the picture area
  // has as text, so the window does not move when a picture comes or goes.
  const int band = std::max(kPictureRows - (layout.firstRow - 1), height);
  const int top = (terminalRows - band - windowRows) / 2;
  layout.textTop = top + band - kPictureRows;
  layout.image = CellRect{top + band - height, (terminalColumns - width) / 2, width, height};
  return layout;
}

NarrowView ComputeNarrowView(const std::array<std::string_view, kScreenRows>& rows, int width,
                             int terminalRows, int cursorRow, int cursorColumn) {
  NarrowView view;
  width = std::max(width, kNarrowestColumns);
  int first = cursorRow;
  int last = cursorRow;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (rows[static_cast<size_t>(row - 1)].empty()) continue;
    first = std::min(first, row);
    last = std::max(last, row);
  }
  std::array<NarrowPiece, 3 * kScreenRows> all{};
  int count = 0;
  int cursorPiece = 0;
  int cursorX = 0;
  for (int row = first; row <= last; ++row) {
    const std::string_view text = rows[static_cast<size_t>(row - 1)];
    int length = static_cast<int>(text.size());
    if (row == cursorRow) length = std::max(length, cursorColumn);
    // Columns past the text (up to the cursor) are blanks.
    const auto blank = [&text](int column) {
      return column > static_cast<int>(text.size()) || text[static_cast<size_t>(column - 1)] == ' ';
    };
    int start = 1;
    do {
      int next = start + width;
      if (length - start + 1 > width) {
        // After the last blank that leaves the piece within the width, so
        // that a word is not cut; the cursor on that blank still fits.
        for (int column = start + width - 1; column > start; --column)
          if (blank(column)) {
            next = column + 1;
            break;
          }
      }
      if (count < static_cast<int>(all.size())) {
        if (row == cursorRow && cursorColumn >= start && (cursorColumn < next || next > length)) {
          cursorPiece = count;
          cursorX = std::min(cursorColumn - start, width - 1);
        }
        all[static_cast<size_t>(count++)] = NarrowPiece{row, start, std::min(next, length + 1) - start};
      }
      start = next;
    } while (start <= length);
  }
  // The newest pieces, and always the cursor's.
  int top = std::max(0, count - std::max(terminalRows, 1));
  top = std::min(top, cursorPiece);
  view.count = std::min(count - top, terminalRows);
  for (int i = 0; i < view.count; ++i)
    view.pieces[static_cast<size_t>(i)] = all[static_cast<size_t>(top + i)];
  view.cursorY = cursorPiece - top;
  view.cursorX = cursorX;
  return view;
}

}  // namespace yarn
