#include "frontends/plain/plain_frontend.h"

#include <iostream>

#include "platform/linux_keyboard.h"
#include "platform/linux_services.h"
#include "platform/tape.h"

namespace yarn {
namespace {

class PlainFrontEnd : public FrontEnd {
 public:
  explicit PlainFrontEnd(Screen& screen) : screen_(screen) { screen_.SetTape(&tape_); }
  ~PlainFrontEnd() override { screen_.SetTape(nullptr); }
  PlainFrontEnd(const PlainFrontEnd&) = delete;
  PlainFrontEnd& operator=(const PlainFrontEnd&) = delete;

  Keyboard& keyboard() override { return keyboard_; }
  Sound& sound() override { return sound_; }
  Timer& timer() override { return timer_; }

 private:
  Screen& screen_;
  Tape tape_{std::cout};
  StreamKeyboard keyboard_{std::cin};
  SilentSound sound_;
  SleepTimer timer_{0.0};
};

}  // namespace

std::unique_ptr<FrontEnd> MakePlainFrontEnd(Screen& screen, const FrontEndOptions&) {
  return std::make_unique<PlainFrontEnd>(screen);
}

}  // namespace yarn
