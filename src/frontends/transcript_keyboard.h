#pragma once
// --transcript: the transcript tape is told of every line the player types,
// with the line as it was finally entered, whatever editing went before.
#include <string>

#include "platform/screen.h"
#include "platform/services.h"
#include "platform/tape.h"

namespace yarn {

class TranscriptKeyboard : public Keyboard {
 public:
  TranscriptKeyboard(Keyboard& keyboard, Tape& transcript) : keyboard_(keyboard), transcript_(transcript) {}
  bool ReadLine(Screen& screen, std::string& line) override {
    transcript_.BeginTypedLine(screen);
    const bool read = keyboard_.ReadLine(screen, line);
    transcript_.EndTypedLine(screen, line, read);
    return read;
  }
  bool KeyWaiting() override { return keyboard_.KeyWaiting(); }
  bool WaitKey() override { return keyboard_.WaitKey(); }
  void WaitKeyFor(int milliseconds) override { keyboard_.WaitKeyFor(milliseconds); }

 private:
  Keyboard& keyboard_;
  Tape& transcript_;
};

}  // namespace yarn
