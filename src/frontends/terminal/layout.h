#pragma once
// Where the emulated screen goes in a terminal of a given size: the 25 rows
// centred; in 40-column graphics mode the picture area (text rows 1 to 20) as
// an image as large as fits above the text window, which stays where it is
// whether or not a picture is shown.
//
// A terminal of 24 rows shows 24 of the 25. The text routines never write row
// 25, so it is normally the one left out; while it holds anything but blanks
// (a game's own cursor moves can put text there) the view moves up one row
// and row 1 is left out instead: in text mode the oldest row, in graphics mode
// the top row of the picture area's text, the picture itself shrinking by a
// row.
//
// A terminal narrower than the 80-column text screen but 40 columns or more
// wide (the start-up questions come in 80 columns even for a 40-column game)
// shows the text screen's rows broken into pieces of its width, the newest
// pieces at the bottom.
#include <array>
#include <string_view>

#include "platform/video_layout.h"

namespace yarn {

struct CellRect {
  int top = 0;  // terminal row and column, from 0
  int left = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

struct TerminalLayout {
  bool tooSmall = false;  // nothing but a message fits
  bool narrow = false;    // the text screen's rows broken to the terminal's width
  // Terminal row and column of the screen's row 1, column 1; row r is at
  // textTop + r - 1 (rows 1 to 20 are shown there when they hold only text).
  // Only the screen rows firstRow to lastRow are on the terminal.
  int textTop = 0;
  int textLeft = 0;
  int firstRow = 1;
  int lastRow = kScreenRows;
  // Graphics mode: where the picture area's image goes (bottom row on the
  // terminal row of screen row 20); empty in text mode.
  CellRect image;
  friend bool operator==(const TerminalLayout&, const TerminalLayout&) = default;
};

inline constexpr int kPictureRows = 20;                     // text rows covered by the picture area
inline constexpr int kFewestRows = kScreenRows - 1;         // the smallest terminal that plays
inline constexpr int kNarrowestColumns = kGraphicsColumns;  // the narrowest that plays

// `cellAspect` is a terminal cell's width over its height (about 0.5);
// `row25HasText` whether the screen's row 25 holds anything but blanks.
TerminalLayout ComputeLayout(int terminalColumns, int terminalRows, int screenColumns, bool graphics,
                             double cellAspect, bool row25HasText = false);

// The narrow view: which piece of which screen row goes on each terminal row.
struct NarrowPiece {
  int row = 1;     // screen row
  int column = 1;  // its first column in the piece
  int length = 0;  // how many of the row's columns from there it shows
};
struct NarrowView {
  // Enough for any row broken at blanks into pieces of at most
  // kNarrowestColumns or more (two pieces always hold more than the width).
  std::array<NarrowPiece, 3 * kScreenRows> pieces{};
  int count = 0;  // pieces shown, on terminal rows 0 to count - 1
  // Where the screen's cursor is on the terminal.
  int cursorY = 0;
  int cursorX = 0;
};

// The screen's rows from the first holding text (or the cursor) to the last
// holding text (or the cursor), each in pieces of at most `width` columns,
// broken after a blank where the piece has one (the blank itself is left at
// the end of its piece), else cut at the width; the last `terminalRows` of
// them. `rows[r - 1]` is row r's text without trailing blanks.
NarrowView ComputeNarrowView(const std::array<std::string_view, kScreenRows>& rows, int width,
                             int terminalRows, int cursorRow, int cursorColumn);

}  // namespace yarn
