// The screen tape: the emulated screen turned into a stream of lines, each row
// once, in the order the player read them. Rows are written lazily, when they
// can no longer change in a way the reader would have seen: when they scroll
// away, are erased, or a line read shows everything above the cursor.
#include "platform/tape.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/screen.h"
#include "util/printable.h"

namespace yarn {
namespace {

std::string_view TrimTrailingBlanks(std::string_view text) {
  // Rows are mostly blank at their end: eight cells at a time first.
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  size_t end = text.size();
  while (end >= 8) {
    uint64_t cells;
    std::memcpy(&cells, text.data() + end - 8, 8);
    if (cells != kBlanks) break;
    end -= 8;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

// True when none of the cells is a control character (the usual row).
bool AllShown(std::string_view cells) {
  // Eight cells at a time: a word with no byte below 0x20, none equal to 0x7F
  // and none with its high bit set holds printable ASCII only; a word that
  // may hold another byte is looked at cell by cell.
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= cells.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, cells.data() + i, 8);
    const uint64_t below = (w - 0x20 * kOnes) & ~w & kHigh;  // some byte < 0x20
    const uint64_t del = w ^ (0x7F * kOnes);
    const uint64_t deletes = (del - kOnes) & ~del & kHigh;  // some byte == 0x7F
    if ((below | deletes | (w & kHigh)) == 0) continue;
    for (size_t k = i; k < i + 8; ++k)
      if (IsTerminalControl(cells[k])) return false;
  }
  for (; i < cells.size(); ++i)
    if (IsTerminalControl(cells[i])) return false;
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
  // The printable characters of code page 437 as UTF-8, from the C library's
  // converter; a byte it cannot convert, and every control character, is "?".
  iconv_t converter = iconv_open("UTF-8", "CP437");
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
    if (converter == reinterpret_cast<iconv_t>(-1)) continue;
    char in[1] = {c};
    char converted[4] = {};
    char* from = in;
    char* to = converted;
    size_t fromLeft = 1;
    size_t toLeft = sizeof converted;
    if (iconv(converter, &from, &fromLeft, &to, &toLeft) == static_cast<size_t>(-1)) continue;
    const size_t length = sizeof converted - toLeft;
    entry[0] = static_cast<char>(length);
    std::copy(converted, converted + length, entry.begin() + 1);
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
}

void Tape::PutCells(std::string_view cells) {
  if (kind_ == TapeKind::Transcript) {
    for (char c : cells) {
      const auto& entry = utf8_[static_cast<unsigned char>(c)];
      for (int i = 1; i <= entry[0]; ++i) Put(entry[static_cast<size_t>(i)]);
    }
    return;
  }
  while (!cells.empty()) {
    if (used_ == buffer_.size()) Drain();
    const size_t n = std::min(cells.size(), buffer_.size() - used_);
    const std::string_view part = cells.substr(0, n);
    if (AllShown(part)) {
      std::copy(part.begin(), part.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
    } else {
      std::transform(part.begin(), part.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_), Shown);
    }
    used_ += n;
    cells.remove_prefix(n);
  }
}

void Tape::Drain() {
  if (used_ == 0) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

void Tape::Flush() {
  Drain();
  out_.flush();
}

void Tape::WriteRow(const Screen& screen, int row) {
  if (!ValidRow(row) || written_[static_cast<size_t>(row)]) return;
  written_[static_cast<size_t>(row)] = true;
  const std::string_view text = TrimTrailingBlanks(screen.RowView(row));
  if (text.empty()) {
    // Leading blank rows of a screenful are dropped.
    if (nonBlankSinceErase_) Put('\n');
    return;
  }
  PutCells(text);
  Put('\n');
  nonBlankSinceErase_ = true;
}

void Tape::WriteUpToLastText(const Screen& screen, int first, int last) {
  // Rows below the last one with text are not written; rows already written
  // do not count, since their changes are no longer shown.
  int lastText = first - 1;
  for (int row = first; row <= last; ++row)
    if (!written_[static_cast<size_t>(row)] && !IsBlank(screen.RowView(row))) lastText = row;
  for (int row = first; row <= lastText; ++row) WriteRow(screen, row);
}

void Tape::MarkWritten(int row) {
  if (ValidRow(row)) written_[static_cast<size_t>(row)] = true;
}

void Tape::RowScrollingOff(const Screen& screen) {
  WriteRow(screen, 1);
}

void Tape::AfterScroll() {
  std::copy(written_.begin() + 2, written_.begin() + kLastScrollRow + 1, written_.begin() + 1);
  written_[kLastScrollRow] = false;
}

void Tape::RowsScrollingUp(const Screen& screen, int first, int last) {
  if (inInput_) EndLine();
  WriteRow(screen, first);
  std::copy(written_.begin() + first + 1, written_.begin() + last + 1, written_.begin() + first);
  written_[static_cast<size_t>(last)] = false;
}

void Tape::BeforeErase(const Screen& screen, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kScreenRows);
  if (inInput_) EndLine();
  WriteUpToLastText(screen, first, last);
  for (int row = first; row <= last; ++row) written_[static_cast<size_t>(row)] = false;
  nonBlankSinceErase_ = false;
}

void Tape::WriteRowsAbove(const Screen& screen) {
  const int row = screen.Row();
  // Most rows above were written before; they are passed over here.
  for (int above = 1; above < row && above <= kScreenRows; ++above)
    if (!written_[static_cast<size_t>(above)]) WriteRow(screen, above);
  if (!written_[static_cast<size_t>(row)]) {
    // The prompt as it stands, blanks included; the echo follows on this line.
    const std::string_view prompt = screen.RowView(row).substr(0, static_cast<size_t>(screen.Column() - 1));
    PutCells(prompt);
    written_[static_cast<size_t>(row)] = true;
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
  for (int row = 1; row < screen.Row(); ++row) written_[static_cast<size_t>(row)] = true;
  Flush();
}

void Tape::EchoChar(char c) {
  if (!terminalEchoes_) Put(Shown(c));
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
    const bool text = !IsBlank(screen.RowView(row));
    written_[static_cast<size_t>(row)] = text || row < screen.Row();
    nonBlankSinceErase_ = nonBlankSinceErase_ || text;
  }
}

void Tape::EndLine() {
  Put('\n');
  nonBlankSinceErase_ = true;
  inInput_ = false;
}

}  // namespace yarn
