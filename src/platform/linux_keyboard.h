#pragma once
// The plain keyboard: every line read is the next line of a stream (standard
// input), echoed on the screen as if typed. A wait for a single key takes
// nothing from the stream and goes on at once.
#include <istream>
#include <string>

#include "platform/services.h"

namespace yarn {

class StreamKeyboard : public Keyboard {
 public:
  explicit StreamKeyboard(std::istream& in) : in_(in) {}
  bool ReadLine(Screen& screen, std::string& line) override;
  bool KeyWaiting() override { return false; }
  bool WaitKey() override { return true; }

 private:
  std::istream& in_;
};

}  // namespace yarn
