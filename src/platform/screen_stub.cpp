// Placeholder until this module is written.
#include "platform/screen.h"
#include "platform/tape.h"

namespace yarn {
// Keeps a grid of characters and a cursor, both counted from 1, hence the minus one at each index;
// text passes from Write through Put, which wraps by NewLine.
Screen::Screen() {}
void Screen::SetMode(int columns) { columns_ = columns; graphics_ = columns == 40; Clear(); }
void Screen::Clear() { for (auto& r : cells_) r.fill(' '); row_ = 1; column_ = 1; }
void Screen::EraseRows(int, int) {}
void Screen::MoveTo(int row, int column) { row_ = row; column_ = column; }
void Screen::Write(std::string_view text) { for (char c : text) Put(c); }
// The cursor must already lie within the grid. With 40 columns, a character put at column 40 moves
// the cursor to 41, which wraps to column 1.
void Screen::Put(char c) { cells_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)] = c; if (++column_ > columns_) NewLine(); }
// On row 24 the row stays and nothing scrolls, so later text overwrites it.
void Screen::NewLine() { column_ = 1; if (row_ < 24) ++row_; }
char Screen::At(int row, int column) const { return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)]; }
std::string Screen::RowText(int row) const { return std::string(cells_[static_cast<size_t>(row - 1)].data(), static_cast<size_t>(columns_)); }
void Screen::SetBackground(uint8_t v) { background_ = v; }
void Screen::SetPalette(uint8_t v) { palette_ = v; }
void Screen::BeginLineInput() {}
void Screen::EndLineInput() {}
void Screen::Finish() {}
void EchoTypedLine(Screen& screen, std::string_view line) { screen.Write(line); screen.NewLine(); }
void Tape::MarkWritten(int) {}
}  // namespace yarn
