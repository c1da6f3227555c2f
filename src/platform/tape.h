#pragma once
// The plain front-end's screen tape. Each row of the emulated screen is
// written out once, the first time one of these happens to it: it scrolls off
// the top; it is erased (whole-screen clear, or rows cleared by the pager);
// a line read begins while the cursor is on a lower row; the program ends.
// Rows go out without trailing blanks. A blank row is written only when a
// non-blank row has been written since the last erase; at an erase or at the
// end, rows below the last non-blank one are not written. The row on which a
// line is read is written as it stands up to the cursor, then the echo, then a
// line feed; rows the echo reaches count as written.
//
// The text is gathered in a buffer of the tape's own and goes to the stream
// in blocks: when a line read begins (and the stream is flushed, so that a
// program driving the game through a pipe sees the prompt before it answers),
// when it ends, at the end, and when the buffer fills.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "platform/video_layout.h"

namespace yarn {

class Screen;

// Screen: the plain front-end's tape, the screen's bytes as they are (control
// characters as "?"). Transcript: the same lines as UTF-8 text (the PC's
// characters as Unicode, control characters as "?"), the typed lines given by
// the keyboard (BeginTypedLine, EndTypedLine) rather than taken from the echo,
// since an interactive line editor redraws as it edits.
enum class TapeKind { Screen, Transcript };

class Tape {
 public:
  explicit Tape(std::ostream& out, TapeKind kind = TapeKind::Screen);
  ~Tape() { Flush(); }
  Tape(const Tape&) = delete;
  Tape& operator=(const Tape&) = delete;

  // Hooks called by Screen.
  // Rows 2..24 are about to move up one row, row 1 leaving the top; the
  // written marks move up with their rows.
  void ScreenScrolling(const Screen& screen);
  // Rows first+1..last are about to move up one row, row `first` leaving.
  void RowsScrollingUp(const Screen& screen, int first, int last);
  void BeforeErase(const Screen& screen, int first, int last);
  void BeginLineInput(const Screen& screen);
  void EchoChar(char c);  // a character of the typed line as echoed
  // Characters of the typed line as echoed on one row, as EchoChar each.
  void EchoText(std::string_view text);
  // Screen: while set, the line being read is shown by the terminal the tape
  // goes to (it echoes what is typed), so the tape leaves out its echo and its
  // line end rather than show the line twice.
  void SetTerminalEchoes(bool echoes) { terminalEchoes_ = echoes; }
  void EndLineInput(const Screen& screen);
  void Finish(const Screen& screen);
  bool InLineInput() const { return inInput_; }
  // True once `row` has gone out (until it is written over after an erase).
  bool RowWritten(int row) const { return row >= 0 && row <= kScreenRows && (written_ & Bit(row)) != 0; }
  void MarkWritten(int row) {
    if (row >= 1 && row <= kScreenRows) written_ |= Bit(row);
  }
  // The screen was put back to an earlier copy (after BeforeErase of every
  // row): its rows with text, and those above the cursor, were written before
  // and are not written again.
  void AfterRestore(const Screen& screen);
  // Transcript: a line is about to be read / has been read and echoed (the
  // cursor is on the row after the echo); `ended` is false when the input ended.
  void BeginTypedLine(const Screen& screen);
  void EndTypedLine(const Screen& screen, std::string_view line, bool ended);
  // Hands everything gathered to the stream and flushes it.
  void Flush();

 private:
  void WriteRow(const Screen& screen, int row);
  // Writes the unwritten rows first..last up to the last one holding text.
  void WriteUpToLastText(const Screen& screen, int first, int last);
  // Ends the line being read: its line feed.
  void EndLine();
  // Writes the rows above the cursor and the cursor row up to the cursor.
  void WriteRowsAbove(const Screen& screen);
  void Put(char c) {
    if (used_ == buffer_.size()) Drain();
    buffer_[used_++] = c;
  }
  // The cells as the tape shows them (see TapeKind).
  void PutCells(std::string_view cells);
  // A screen tape's cells when the buffer has room for them.
  void CopyCells(std::string_view cells);
  // Hands the buffer to the stream.
  void Drain();
  std::ostream& out_;
  TapeKind kind_;
  // Transcript: each of the 256 characters as UTF-8 (its length in byte 0).
  std::array<std::array<char, 5>, 256> utf8_{};
  std::array<char, 4096> buffer_;
  size_t used_ = 0;
  // Rows already written, as bit `row` (rows 1 to 25).
  static uint32_t Bit(int row) { return uint32_t{1} << row; }
  // Bits first..last.
  static uint32_t Bits(int first, int last) {
    return first > last ? 0 : ((uint32_t{2} << last) - 1) & ~(Bit(first) - 1);
  }
  bool Written(int row) const { return (written_ & Bit(row)) != 0; }
  uint32_t written_ = 0;
  bool nonBlankSinceErase_ = false;
  bool inInput_ = false;
  bool terminalEchoes_ = false;
};

}  // namespace yarn
