#pragma once
// The platform the fuzz targets run the interpreter on: the plain front-end's
// keyboard reading the fuzzed script, cut off after a bounded number of lines
// so that every run ends; a tape and a printer that keep nothing, so a game
// that prints without end does not fill the memory; files in memory.
#include <cstddef>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/interpreter.h"
#include "platform/linux_keyboard.h"
#include "platform/screen.h"
#include "platform/tape.h"
#include "support/scripted_platform.h"

namespace yarn::fuzz {

// Lines typed after this many are never read: the input has ended. Few
// enough that a game whose every scan reads nearly the million entries a
// scan may read still ends well within the fuzzer's timeout of a minute.
inline constexpr int kMaxScriptLines = 24;

// The plain keyboard, which ends the input after `limit` lines.
class BoundedKeyboard : public Keyboard {
 public:
  BoundedKeyboard(std::istream& script, int limit) : plain_(script), left_(limit) {}
  bool ReadLine(Screen& screen, std::string& line) override {
    if (left_ <= 0) return false;
    --left_;
    return plain_.ReadLine(screen, line);
  }
  bool KeyWaiting() override { return plain_.KeyWaiting(); }
  bool WaitKey() override { return plain_.WaitKey(); }

 private:
  StreamKeyboard plain_;
  int left_;
};

class NullPrinter : public Printer {
 public:
  void Write(std::string_view) override {}
  void NewLine() override {}
  void WriteChar(char) override {}
  void SetWidth(int) override {}
};

struct FuzzPlatform {
  explicit FuzzPlatform(std::string_view script, int maxLines = kMaxScriptLines)
      : scriptStream(std::string(script)), keyboard(scriptStream, maxLines) {
    screen.SetTape(&tape);
    in = std::make_unique<Interpreter>(Platform{screen, keyboard, sound, timer, printer, files});
  }
  // Sets the screen and the settings as start-up does for `columns`.
  void Columns(int columns) {
    screen.SetMode(columns);
    in->settings.ScreenColumns = columns;
    in->settings.GraphicsMode = columns == 40;
  }

  Screen screen;
  std::istringstream scriptStream;
  BoundedKeyboard keyboard;
  test::CountingSound sound;
  test::NoTimer timer;
  NullPrinter printer;
  test::MemoryFiles files;
  std::ostream nowhere{nullptr};
  Tape tape{nowhere};
  std::unique_ptr<Interpreter> in;
};

// The input cut at its first NUL: what comes before and what comes after.
// Without a NUL the whole input is the first part.
inline std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view input) {
  const size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return {input, {}};
  return {input.substr(0, nul), input.substr(nul + 1)};
}

}  // namespace yarn::fuzz
