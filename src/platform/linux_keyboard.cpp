#include "platform/linux_keyboard.h"

#include "platform/screen.h"

namespace yarn {

bool StreamKeyboard::ReadLine(Screen& screen, std::string& line) {
  // The read begins before the stream is waited on, so the prompt is out first.
  screen.BeginLineInput();
  line.clear();
  if (!std::getline(in_, line)) {
    line.clear();
    screen.EndLineInput();
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The keyboard takes no more than a line's worth; the rest of it is lost.
  if (line.size() > kMaxInputLine) line.resize(kMaxInputLine);
  screen.Write(line);
  screen.NewLine();
  screen.EndLineInput();
  return true;
}

}  // namespace yarn
