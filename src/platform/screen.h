#pragma once
// The emulated screen: 25 rows of 40 or 80 columns with the cursor rules the
// text output relies on, and in 40 columns the 16 KB colour-graphics memory
// (laid out as platform/video_layout.h says) with its background and palette
// settings.
// It is the one truth every front-end presents; it never touches a device.
//
// Cursor rules: rows and columns count from 1. Writing a character in the last
// column moves the cursor to column 1 of the next row; a newline, or such a
// move, on row 24 scrolls rows 1 to 24 up and leaves the cursor on row 24.
// Row 25 is never written by the text routines.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/video_layout.h"
#include "util/stamped_array.h"

namespace yarn {

class Tape;
class Screen;

// Told about rows of text just before they leave the screen (row 1 scrolling
// off the top, or rows being erased), so that a front-end can keep them for
// the player to read again. It must not change the screen.
class ScreenHistory {
 public:
  virtual ~ScreenHistory() = default;
  virtual void RowsLeaving(const Screen& screen, int first, int last) = 0;
};

class Screen {
 public:
  Screen();

  // Mode change: sets the width (40 gives the graphics mode), black
  // background, palette 1, clears text and graphics memory, cursor to 1,1.
  void SetMode(int columns);
  int Columns() const { return columns_; }
  bool Graphics() const { return graphics_; }

  // Clears the whole screen (text and, in graphics mode, the graphics memory)
  // and puts the cursor at row 1, column 1. An erase for the tape.
  void Clear();
  // Blanks rows `first`..`last` (all columns but the very last cell of `last`,
  // as the text window's pager writes 159 blanks). An erase for the tape.
  void EraseRows(int first, int last);

  int Row() const { return row_; }
  int Column() const { return column_; }
  void MoveTo(int row, int column);

  // Writes characters at the cursor with the rules above.
  void Write(std::string_view text) {
    // The usual write: text that ends before the row's last cell, no line
    // being read (whose echo the tapes take) and no graphics to draw.
    if (text.size() < static_cast<size_t>(columns_ - column_ + 1) && !lineInput_ && !graphics_) {
      std::memcpy(Cells(row_).data() + (column_ - 1), text.data(), text.size());
      column_ += static_cast<int>(text.size());
      Used(row_, column_ - 1);
      ++version_;
      return;
    }
    WriteRows(text);
  }
  void Put(char c);
  // Cursor to column 1 of the next row; on row 24 (or 25) scrolls rows 1..24,
  // or only the rows from the scroll top on.
  void NewLine();
  // The first row that scrolls at a line end on row 24: 1, the whole screen,
  // unless a text window below a picture scrolls on its own.
  void SetScrollTop(int row) { scrollTop_ = row; }
  int ScrollTop() const { return scrollTop_; }
  // Moves rows first+1..last up one row (row `first` leaves, as a row
  // scrolling off the top does) and blanks row `last`; the cursor stays.
  // Only rows 1 to 24 scroll.
  void ScrollRows(int first, int last);

  char At(int row, int column) const;
  // The row's cells as a string of Columns() characters.
  std::string RowText(int row) const;
  // The same without a copy; empty for a row outside the screen.
  std::string_view RowView(int row) const {
    if (row < 1 || row > kScreenRows) return {};
    return std::string_view(Cells(row).data(), static_cast<size_t>(columns_));
  }
  // The row's cells up to the last one written since the row was last blank
  // (or further): every cell after them is a blank.
  std::string_view RowUsed(int row) const {
    if (row < 1 || row > kScreenRows) return {};
    return std::string_view(Cells(row).data(),
                            std::min<size_t>(used_[Slot(row)], static_cast<size_t>(columns_)));
  }

  // Colour-graphics memory and its two colour settings.
  std::array<uint8_t, kVideoBytes>& Video() { return video_.Values(); }
  const std::array<uint8_t, kVideoBytes>& Video() const { return video_.Values(); }
  // The 2-bit colour value of pixel (x, y), the leftmost pixel in the high bits.
  int Pixel(int x, int y) const {
    return (video_.Values()[ScanLineOffset(y) + static_cast<size_t>(x >> 2)] >> (6 - 2 * (x & 3))) & 3;
  }
  void SetBackground(uint8_t value);
  void SetPalette(uint8_t value);
  uint8_t Background() const { return background_; }
  uint8_t Palette() const { return palette_; }
  // The graphics memory, for writing bytes first..first+count-1 and no others
  // (undo then copies only the part changed).
  std::array<uint8_t, kVideoBytes>& ChangeVideo(size_t first, size_t count) {
    return video_.Change(first, count);
  }
  // Marks the graphics memory as changed after direct writes (the decoder).
  void Touch() { ++version_; }

  // Grows on every change, so a front-end redraws only when it moved.
  uint64_t Version() const { return version_; }

  // The plain front-end's tape; nullptr for none.
  void SetTape(Tape* tape) { tapes_[0] = tape; }
  // A second tape, the transcript, kept whatever the front-end; nullptr for none.
  void SetTranscript(Tape* tape) { tapes_[1] = tape; }
  // A front-end's keeper of the text that leaves the screen; nullptr for none.
  void SetHistory(ScreenHistory* history) { history_ = history; }
  // A line read begins: the tape writes the rows above and the cursor row so far.
  void BeginLineInput();
  // A line read ended (after its newline).
  void EndLineInput();
  // Program end: the tape writes what is still unwritten.
  void Finish();
  // Puts back a copy taken earlier (undo): cells, cursor, mode and graphics;
  // the tapes stay. The version still grows, so front-ends redraw.
  void Restore(const Screen& saved);

 private:
  // Write, a row's worth at a time.
  void WriteRows(std::string_view text);
  void ScrollUp();
  void DrawCell(int row, int column);
  // The graphics memory, for drawing into text rows first..last.
  std::array<uint8_t, kVideoBytes>& RowsVideo(int first, int last);
  // The cells of screen row `row` (1..25). Rows 1..24 are a ring, so that a
  // scroll moves its start instead of the text: row r is cells_[(top_ + r -
  // 1) mod 24]; row 25, which never scrolls, is cells_[24].
  std::array<char, kTextColumns>& Cells(int row) { return cells_[Slot(row)]; }
  const std::array<char, kTextColumns>& Cells(int row) const { return cells_[Slot(row)]; }
  size_t Slot(int row) const {
    if (row > kLastScrollRow) return kLastScrollRow;
    const int slot = top_ + row - 1;
    return static_cast<size_t>(slot >= kLastScrollRow ? slot - kLastScrollRow : slot);
  }

  int columns_ = kTextColumns;
  bool graphics_ = false;
  int row_ = 1;
  int column_ = 1;
  std::array<std::array<char, kTextColumns>, kScreenRows> cells_{};
  // By the same slots: how many cells from the first may hold anything but
  // a blank, so that the tape need not look at the blank end of a row.
  std::array<uint8_t, kScreenRows> used_{};
  void Used(int row, int columns) {
    uint8_t& used = used_[Slot(row)];
    used = std::max(used, static_cast<uint8_t>(columns));
  }
  int top_ = 0;  // the slot of row 1
  int scrollTop_ = 1;
  // Copied only where changed: undo keeps a copy of the screen before every
  // line, and in 80 columns the memory never changes.
  // Stamped in chunks of 256 bytes: a text row is 320 bytes of each half.
  StampedArray<uint8_t, kVideoBytes, 256> video_;
  uint8_t background_ = 0;
  uint8_t palette_ = 1;
  uint64_t version_ = 0;
  std::array<Tape*, 2> tapes_{};
  // Between BeginLineInput and EndLineInput (a tape may end the line
  // earlier; Write then asks the tapes).
  bool lineInput_ = false;
  ScreenHistory* history_ = nullptr;
};

}  // namespace yarn

namespace yarn {
// Echoes a typed line at the cursor as the keyboard does (the tape records
// it), then Enter moves the cursor to the next row.
void EchoTypedLine(Screen& screen, std::string_view line);
}  // namespace yarn
