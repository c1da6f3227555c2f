// The screen tape: the emulated screen turned into a stream of lines, each row
// once, in the order the player read them. Rows are written lazily, when they
// can no longer change in a way the reader would have seen: when they scroll
// away, are erased, or a line read shows everything above the cursor.
#include "platform/tape.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "util/chars16.h"
#include "util/printable.h"

namespace yarn {
namespace {

std::string_view TrimTrailingBlanks(std::string_view text) {
  // Rows are mostly blank at their end: eight cells at a time first, and in
  // the last eight that are not all blank the blanks after the last other
  // cell are counted from the word's high end (the cell at the higher address).
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  size_t end = text.size();
  while (end >= 8) {
    uint64_t cells;
    std::memcpy(&cells, text.data() + end - 8, 8);
    if (cells == kBlanks) {
      end -= 8;
      continue;
    }
    if constexpr (std::endian::native == std::endian::little)
      return text.substr(0, end - static_cast<size_t>(std::countl_zero(cells ^ kBlanks) / 8));
    break;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

// Copies the cells to `to` and says whether none of them is a control
// character (the usual row). Sixteen cells at a time: a window with no lane
// below 0x20 taken as signed (which takes in every byte from 0x80 up) and
// none equal to 0x7F holds printable ASCII only; one that may hold another
// byte is looked at cell by cell. The last window ends at the last cell,
// overlapping the one before.
bool CopyShown(std::string_view cells, char* to) {
  const size_t size = cells.size();
  if (size >= 8 && size < 16) {
    // Two words of eight, overlapping: a word with no byte below 0x20 and
    // none from 0x7F up holds printable ASCII only (a borrow or carry between
    // bytes only makes a word look doubtful).
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, cells.data(), 8);
    std::memcpy(&tail, cells.data() + size - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + size - 8, &tail, 8);
    const uint64_t doubtful =
        ((head - 0x20 * kOnes) | (head + kOnes) | head | (tail - 0x20 * kOnes) | (tail + kOnes) | tail) &
        kHigh;
    if (doubtful == 0) return true;
    for (char c : cells)
      if (IsTerminalControl(c)) return false;
    return true;
  }
  if (size < 16) {
    bool shown = true;
    for (size_t i = 0; i < size; ++i) {
      to[i] = cells[i];
      shown = shown && !IsTerminalControl(cells[i]);
    }
    return shown;
  }
  const Chars16 first = Splat16(' ');
  const Chars16 rubout = Splat16('\x7F');
  Chars16 doubtful{};
  const auto copy = [&](size_t at) {
    const Chars16 v = Load16(cells.data() + at);
    Store16(to + at, v);
    doubtful |= (v < first) | (v == rubout);
  };
  for (size_t at = 0; at + 16 < size; at += 16) copy(at);
  copy(size - 16);
  if (!AnySet(doubtful)) return true;
  for (char c : cells)
    if (IsTerminalControl(c)) return false;
  return true;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

bool ValidRow(int row) {
  return row >= 1 && row <= kScreenRows;
}

// A cell may hold any of the PC's 256 characters. The control characters
// among them, C1 (0x80..0x9F) included, would act on the terminal that shows
// the tape (a database text can hold an escape sequence), so each is written
// as "?" instead.
char Shown(char c) {
  return ShownOnTerminal(c);
}

}  // namespace

Tape::Tape(std::ostream& out, TapeKind kind) : out_(out), kind_(kind) {
  if (kind_ != TapeKind::Transcript) return;
  // The printable characters of code page 437 as UTF-8, from the table of
  // the PC's characters (the same as the C library's converter gives, which
  // would load a module of the system's C library); every control character
  // is "?".
  for (int code = 0; code < 256; ++code) {
    auto& entry = utf8_[static_cast<size_t>(code)];
    entry = {1, '?'};
    // The bytes 0x80 to 0x9F are letters of the PC (Ç, ü, é...), not
    // terminal controls, once written as UTF-8.
    const char c = static_cast<char>(code);
    if (code < 0x20 || code == 0x7F) continue;
    if (code < 0x80) {
      entry[1] = c;
      continue;
    }
    std::string converted;
    AppendCp437(converted, std::string_view(&c, 1));
    entry[0] = static_cast<char>(converted.size());
    std::copy(converted.begin(), converted.end(), entry.begin() + 1);
  }
}

void Tape::PutCells(std::string_view cells) {
  if (kind_ == TapeKind::Transcript) {
    for (char c : cells) {
      const auto& entry = utf8_[static_cast<unsigned char>(c)];
      for (int i = 1; i <= entry[0]; ++i) Put(entry[static_cast<size_t>(i)]);
    }
    return;
  }
  if (cells.size() > buffer_.size() - used_) Drain();
  while (cells.size() > buffer_.size() - used_) {
    const size_t n = buffer_.size() - used_;
    CopyCells(cells.substr(0, n));
    cells.remove_prefix(n);
    Drain();
  }
  CopyCells(cells);
}

void Tape::CopyCells(std::string_view cells) {
  char* const to = buffer_.data() + used_;
  if (!CopyShown(cells, to)) std::transform(cells.begin(), cells.end(), to, Shown);
  used_ += cells.size();
}

void Tape::Drain() {
  if (used_ == 0) return;
  // Straight to the stream's buffer, as ostream::write would hand it on.
  const auto size = static_cast<std::streamsize>(used_);
  used_ = 0;
  if (!out_.good()) {
    out_.setstate(std::ios::failbit);
    return;
  }
  if (out_.rdbuf()->sputn(buffer_.data(), size) != size) out_.setstate(std::ios::badbit);
}

void Tape::Flush() {
  Drain();
  if (out_.good() && out_.rdbuf()->pubsync() == -1) out_.setstate(std::ios::badbit);
}

void Tape::WriteRow(const Screen& screen, int row) {
  if (!ValidRow(row) || Written(row)) return;
  written_ |= Bit(row);
  const std::string_view text = TrimTrailingBlanks(screen.RowUsed(row));
  if (text.empty()) {
    // Leading blank rows of a screenful are dropped.
    if (nonBlankSinceErase_) Put('\n');
    return;
  }
  if (kind_ == TapeKind::Screen && text.size() < buffer_.size() - used_) {
    CopyCells(text);
    buffer_[used_++] = '\n';
  } else {
    PutCells(text);
    Put('\n');
  }
  nonBlankSinceErase_ = true;
}

void Tape::WriteUpToLastText(const Screen& screen, int first, int last) {
  // Rows below the last one with text are not written; rows already written
  // do not count, since their changes are no longer shown.
  int lastText = first - 1;
  for (int row = first; row <= last; ++row)
    if (!Written(row) && !IsBlank(screen.RowUsed(row))) lastText = row;
  for (int row = first; row <= lastText; ++row) WriteRow(screen, row);
}

void Tape::ScreenScrolling(const Screen& screen) {
  if (!Written(1)) WriteRow(screen, 1);
  // Rows 2..24 become rows 1..23; row 24 is new, row 25 stays.
  written_ = (written_ & ~Bits(1, kLastScrollRow)) | ((written_ >> 1) & Bits(1, kLastScrollRow - 1));
}

void Tape::RowsScrollingUp(const Screen& screen, int first, int last) {
  if (inInput_) EndLine();
  WriteRow(screen, first);
  written_ = (written_ & ~Bits(first, last)) | ((written_ >> 1) & Bits(first, last - 1));
}

void Tape::BeforeErase(const Screen& screen, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kScreenRows);
  if (inInput_) EndLine();
  WriteUpToLastText(screen, first, last);
  written_ &= ~Bits(first, last);
  nonBlankSinceErase_ = false;
}

void Tape::WriteRowsAbove(const Screen& screen) {
  const int row = screen.Row();
  // Most rows above were written before: only the others are visited.
  for (uint32_t unwritten = ~written_ & Bits(1, std::min(row - 1, kScreenRows)); unwritten != 0;
       unwritten &= unwritten - 1)
    WriteRow(screen, std::countr_zero(unwritten));
  if (ValidRow(row) && !Written(row)) {
    // The prompt as it stands, blanks included; the echo follows on this line.
    const std::string_view prompt = screen.RowView(row).substr(0, static_cast<size_t>(screen.Column() - 1));
    PutCells(prompt);
    written_ |= Bit(row);
  }
}

void Tape::BeginLineInput(const Screen& screen) {
  if (kind_ == TapeKind::Transcript) return;
  WriteRowsAbove(screen);
  inInput_ = true;
  // A program driving us through a pipe must see the prompt before it answers.
  Flush();
}

void Tape::BeginTypedLine(const Screen& screen) {
  WriteRowsAbove(screen);
  Flush();
}

void Tape::EndTypedLine(const Screen& screen, std::string_view line, bool ended) {
  if (ended) PutCells(line);
  EndLine();
  // The echo is on the rows above the cursor now.
  written_ |= Bits(1, std::min(screen.Row() - 1, kScreenRows));
  Flush();
}

void Tape::EchoChar(char c) {
  if (!terminalEchoes_) Put(Shown(c));
}

void Tape::EchoText(std::string_view text) {
  if (!terminalEchoes_) PutCells(text);
}

void Tape::EndLineInput(const Screen&) {
  if (!inInput_) return;
  if (terminalEchoes_) {
    nonBlankSinceErase_ = true;
    inInput_ = false;
  } else {
    EndLine();
  }
  // The stream holds every line read with its echo (a reader of the stream
  // tells the replies apart by it); flushing waits for the next read.
  Drain();
}

void Tape::Finish(const Screen& screen) {
  if (inInput_) EndLine();
  WriteUpToLastText(screen, 1, kScreenRows);
  Flush();
}

void Tape::AfterRestore(const Screen& screen) {
  // Rows above the cursor were all written when the line after them was read.
  for (int row = 1; row <= kScreenRows; ++row) {
    const bool text = !IsBlank(screen.RowUsed(row));
    if (text || row < screen.Row())
      written_ |= Bit(row);
    else
      written_ &= ~Bit(row);
    nonBlankSinceErase_ = nonBlankSinceErase_ || text;
  }
}

void Tape::EndLine() {
  Put('\n');
  nonBlankSinceErase_ = true;
  inInput_ = false;
}

}  // namespace yarn
