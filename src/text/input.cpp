// The keyboard as the game sees it: command lines, and the question input
// line, which shows its prompt followed by "? " and takes only an answer that
// is a single value of the asked kind.
#include "text/input.h"

#include "core/interpreter.h"
#include "core/transfer.h"
#include "text/output.h"

namespace yarn {

void UpperCaseMessage(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

namespace {

constexpr std::string_view kRedo = "?Redo from start";

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An optional sign directly followed by decimal digits, blanks around them
// allowed, whose value fits in 16 bits.
bool ParseNumber(std::string_view text, int16_t& value) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  long magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 32768) return false;
  }
  if (!negative && magnitude > 32767) return false;
  value = static_cast<int16_t>(negative ? -magnitude : magnitude);
  return true;
}

// A text answer is one value: no comma outside double quotes, and when it
// starts with a quote, nothing but blanks after the closing one. It comes back
// without its blanks around it and without its quotes.
bool ParseText(std::string& answer) {
  bool quoted = false;
  for (char c : answer) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) return false;
  }
  const std::string_view trimmed = TrimBlanks(answer);
  if (trimmed.empty()) {
    answer.clear();
    return true;
  }
  size_t from = static_cast<size_t>(trimmed.data() - answer.data());
  size_t length = trimmed.size();
  if (length > 0 && trimmed.front() == '"') {
    const size_t close = trimmed.find('"', 1);
    if (close != std::string_view::npos && close + 1 != trimmed.size()) return false;
    from += 1;
    length = (close == std::string_view::npos ? trimmed.size() : close) - 1;
  }
  answer.erase(from + length);
  answer.erase(0, from);
  return true;
}

void ShowPrompt(Interpreter& in, std::string_view prompt) {
  in.screen.Write(prompt);
  in.screen.Write("? ");
}

void RedoFromStart(Interpreter& in) {
  if (in.screen.Column() != 1) in.screen.NewLine();
  in.screen.Write(kRedo);
  in.screen.NewLine();
}

}  // namespace

void ReadCommandLine(Interpreter& in, std::string& line) {
  // With the scrolling text window, the line typed on its last row and its
  // Enter move the window's rows, not the picture above it.
  struct ScrollTop {
    Screen& screen;
    int before;
    ~ScrollTop() { screen.SetScrollTop(before); }
  } const scrollTop{in.screen, in.screen.ScrollTop()};
  if (in.options.ScrollText && in.PicturesOn()) in.screen.SetScrollTop(kWindowTop);
  if (!in.keyboard.ReadLine(in.screen, line)) EndProgram(0);
}

int16_t AskNumber(Interpreter& in, std::string_view prompt) {
  std::string answer;
  for (;;) {
    ShowPrompt(in, prompt);
    ReadCommandLine(in, answer);
    int16_t value = 0;
    if (ParseNumber(answer, value)) return value;
    RedoFromStart(in);
  }
}

void AskText(Interpreter& in, std::string_view prompt, std::string& answer) {
  for (;;) {
    ShowPrompt(in, prompt);
    ReadCommandLine(in, answer);
    if (ParseText(answer)) return;
    RedoFromStart(in);
  }
}

}  // namespace yarn
