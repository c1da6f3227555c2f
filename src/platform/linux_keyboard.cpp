// The stream keyboard: lines read from a stream (standard input), cleaned of
// terminal escapes and control characters, and echoed as if typed.
#include "platform/linux_keyboard.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <istream>
#include <limits>
#include <string_view>

#include "platform/screen.h"

namespace yarn {

namespace {

constexpr char kTab = '\t';
constexpr char kBackspace = '\b';
constexpr char kEscape = '\x1b';
constexpr char kDelete = '\x7f';
// The length of the escape sequence at `at` (which holds ESC): ESC [ with
// its parameter bytes and one final byte, ESC O with one byte, else ESC alone.
size_t EscapeLength(std::string_view text, size_t at) {
  size_t p = at + 1;
  if (p >= text.size()) return 1;
  if (text[p] == 'O') return std::min<size_t>(3, text.size() - at);
  if (text[p] != '[') return 1;
  ++p;
  while (p < text.size() && text[p] >= 0x20 && text[p] <= 0x3F) ++p;
  if (p < text.size() && text[p] >= 0x40 && text[p] <= 0x7E) ++p;
  return p - at;
}

}  // namespace

bool TerminalEchoesInput() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  struct stat in;
  struct stat out;
  if (fstat(STDIN_FILENO, &in) != 0 || fstat(STDOUT_FILENO, &out) != 0 || in.st_rdev != out.st_rdev)
    return false;
  struct termios settings;
  return tcgetattr(STDIN_FILENO, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

void KeepTypedCharacters(std::string& line) {
  // Most lines are printable characters alone and fit: nothing to change.
  size_t i = 0;
  while (i < line.size() && line[i] >= ' ' && line[i] < kDelete) ++i;
  if (i == line.size() && i <= kMaxInputLine) return;
  // The kept characters are never more than those read, so the line is
  // rewritten in place. As on the keyboard, a character typed into a full
  // line is refused, while a backspace still takes back the last one.
  size_t kept = std::min(i, kMaxInputLine);
  i = kept;
  while (i < line.size()) {
    const char c = line[i];
    if (c == kEscape) {
      i += EscapeLength(line, i);
      continue;
    }
    ++i;
    if (c == kBackspace || c == kDelete) {
      if (kept > 0) --kept;
    } else if ((c == kTab || (c >= ' ' && c < kDelete)) && kept < kMaxInputLine) {
      line[kept++] = c == kTab ? ' ' : c;
    }
  }
  line.resize(kept);
}

bool StreamKeyboard::ReadFromStream(std::istream& in, size_t& kept) {
  // What an earlier read met (the end of the input, a line too long) does
  // not stop this one: the stream itself says whether more is there.
  in.clear();
  in.getline(read_.data(), static_cast<std::streamsize>(read_.size()));
  const auto count = static_cast<size_t>(in.gcount());
  if (count == 0) return false;
  kept = count;
  if (in.eof()) {
    // The last line, without its line feed.
  } else if (in.fail()) {
    // Longer than the buffer: the rest of the line is read and lost.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  } else {
    --kept;  // the line feed
  }
  return true;
}

bool StreamKeyboard::ReadLine(Screen& screen, std::string& line) {
  // The read begins before the stream is waited on, so the prompt is out first.
  screen.BeginLineInput();
  line.clear();
  // The line runs to its line feed, but no more of it is kept than any
  // keyboard could have sent, so a stream without line ends cannot fill the
  // memory.
  size_t kept = 0;
  if (direct_ != nullptr ? !direct_->ReadLine(read_.data(), kLongestLineRead, kept)
                         : !ReadFromStream(*in_, kept)) {
    screen.EndLineInput();
    return false;
  }
  line.assign(read_.data(), kept);
  // The keyboard takes no more than a line's worth; the rest of it is lost,
  // and so is whatever no key could have typed (a CR before the LF included).
  KeepTypedCharacters(line);
  screen.Write(line);
  screen.NewLine();
  screen.EndLineInput();
  return true;
}

}  // namespace yarn
