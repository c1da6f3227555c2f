#pragma once
// --record: every line the player types is also written to a file, one a
// line, so that the plain front-end reading that file replays the game. Key
// waits are not written: the plain keyboard takes nothing for them.
#include <ostream>
#include <string>

#include "platform/services.h"

namespace yarn {

class RecordingKeyboard : public Keyboard {
 public:
  RecordingKeyboard(Keyboard& keyboard, std::ostream& out) : keyboard_(keyboard), out_(out) {}
  bool ReadLine(Screen& screen, std::string& line) override {
    if (!keyboard_.ReadLine(screen, line)) return false;
    // Flushed at once, so that the record survives however the program ends.
    out_ << line << '\n' << std::flush;
    return true;
  }
  bool KeyWaiting() override { return keyboard_.KeyWaiting(); }
  bool WaitKey() override { return keyboard_.WaitKey(); }

 private:
  Keyboard& keyboard_;
  std::ostream& out_;
};

}  // namespace yarn
