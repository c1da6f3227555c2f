// The interactive front-ends' line editor under any sequence of keys. The
// first two bytes choose the width and where the first line starts; every
// further byte is a key: a newline is Enter, bytes 1 to 8 the editing keys
// (backspace, delete, left, right, home, end, history up and down), any
// other byte is typed as a character. The line never holds more than 255
// characters nor anything but printable ASCII; and when no version of a line
// could have scrolled the screen, the screen after Enter is what the plain
// echo of the final line gives: no edit leaves anything behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontends/line_editor.h"
#include "platform/screen.h"

namespace {

using yarn::EditKey;
using yarn::EditResult;
using yarn::Screen;

[[noreturn]] void Fail(const char* what, const std::string& line) {
  std::fprintf(stderr, "%s; line \"%s\"\n", what, line.c_str());
  std::abort();
}

void CheckLine(const std::string& line) {
  if (line.size() > yarn::kMaxInputLine) Fail("the line is longer than 255 characters", line);
  for (char c : line)
    if (c < ' ' || c > '~') Fail("the line holds a character no key types", line);
}

// True when a line of the full length, started at the cursor, stays above
// the last row, so that no version of it can have scrolled the screen.
bool CannotScroll(const Screen& screen) {
  const int lastRow =
      screen.Row() + (screen.Column() - 1 + static_cast<int>(yarn::kMaxInputLine)) / screen.Columns();
  return lastRow < yarn::kLastScrollRow;
}

bool SameScreen(const Screen& a, const Screen& b) {
  if (a.Row() != b.Row() || a.Column() != b.Column()) return false;
  for (int row = 1; row <= yarn::kScreenRows; ++row)
    if (a.RowView(row) != b.RowView(row)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Screen screen;
  screen.SetMode(data[0] % 2 == 0 ? 80 : 40);
  screen.MoveTo(1 + data[1] % yarn::kScreenRows, 1 + data[1] / yarn::kScreenRows % screen.Columns());

  yarn::LineEditor editor;
  editor.Begin(screen);
  Screen before = screen;
  for (size_t i = 2; i < size; ++i) {
    const auto byte = static_cast<char>(data[i]);
    EditResult result;
    if (byte == '\n') {
      result = editor.Press(screen, EditKey::Enter);
    } else if (data[i] >= 1 && data[i] <= 8) {
      result = editor.Press(screen, static_cast<EditKey>(data[i]));
    } else {
      result = editor.Press(screen, EditKey::Character, byte);
    }
    CheckLine(editor.Line());
    if (result != EditResult::Done) continue;

    if (CannotScroll(before)) {
      yarn::EchoTypedLine(before, editor.Line());
      if (!SameScreen(before, screen))
        Fail("the edited line left the screen unlike its plain echo", editor.Line());
    }
    editor.Begin(screen);
    before = screen;
  }
  return 0;
}
