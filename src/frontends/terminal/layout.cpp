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

}  // namespace yarn
