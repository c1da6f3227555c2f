// The plain front-end: standard input as the keyboard, the screen's tape on
// standard output, and an end to the run as soon as that output fails.
#include "frontends/plain/plain_frontend.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/fd_input.h"
#include "platform/fd_output.h"
#include "platform/linux_keyboard.h"
#include "platform/linux_services.h"
#include "platform/tape.h"

namespace yarn {
namespace {

// The exit status when the reader of standard output has gone, as a run
// killed by SIGPIPE would give.
constexpr int kClosedPipeStatus = 128 + 13;
constexpr int kOutputFailedStatus = 1;

std::string OutputProblem(int error) {
  return std::string("yarnspin: cannot write standard output: ") + std::strerror(error);
}

// Standard input as the keyboard. Before and after each wait for input it
// looks whether the tape could be written: a run whose output is lost would
// otherwise play on unseen to the end of its input. Played at a terminal
// (a dumb one, say), the terminal shows each line as it is typed, so the tape
// does not write it again.
class CheckedKeyboard : public Keyboard {
 public:
  CheckedKeyboard(Keyboard& keyboard, const FdOutputBuffer& output, std::ostream& out, Tape& tape)
      : keyboard_(keyboard),
        output_(output),
        out_(out),
        tape_(tape),
        terminalEchoes_(TerminalEchoesInput()) {}
  bool ReadLine(Screen& screen, std::string& line) override {
    if (OutputLost()) return false;
    tape_.SetTerminalEchoes(terminalEchoes_);
    const bool read = keyboard_.ReadLine(screen, line);
    tape_.SetTerminalEchoes(false);
    // Input ended (Ctrl-D): the terminal showed no line end, so the tape's
    // next text would follow the prompt on its line.
    if (!read && terminalEchoes_) out_ << '\n';
    return read && !OutputLost();
  }
  bool KeyWaiting() override { return keyboard_.KeyWaiting(); }
  bool WaitKey() override { return !OutputLost() && keyboard_.WaitKey(); }
  bool InputEnded() override { return OutputLost(); }

 private:
  // A tape that can no longer be written ends the input, as a closed window
  // does; the run's end then reports the failure and its status (a closed
  // pipe quietly) from the front-end's OutputStatus and OutputMessage.
  bool OutputLost() const { return output_.Error() != 0; }

  Keyboard& keyboard_;
  const FdOutputBuffer& output_;
  std::ostream& out_;
  Tape& tape_;
  bool terminalEchoes_;
};

class PlainFrontEnd : public FrontEnd {
 public:
  explicit PlainFrontEnd(Screen& screen) : screen_(screen) { screen_.SetTape(&tape_); }
  ~PlainFrontEnd() override { screen_.SetTape(nullptr); }
  PlainFrontEnd(const PlainFrontEnd&) = delete;
  PlainFrontEnd& operator=(const PlainFrontEnd&) = delete;

  Keyboard& keyboard() override { return keyboard_; }
  Sound& sound() override { return sound_; }
  Timer& timer() override { return timer_; }
  void Close() override { out_.flush(); }
  int OutputStatus() const override {
    const int error = output_.Error();
    if (error == 0) return 0;
    return error == EPIPE ? kClosedPipeStatus : kOutputFailedStatus;
  }
  std::string OutputMessage() const override {
    const int error = output_.Error();
    return error == 0 || error == EPIPE ? std::string() : OutputProblem(error);
  }

 private:
  Screen& screen_;
  FdOutputBuffer output_{STDOUT_FILENO};
  std::ostream out_{&output_};
  Tape tape_{out_};
  // Standard input read in blocks; nothing else of the program reads it,
  // and the tape writes its prompt before every read.
  FdInputBuffer input_{STDIN_FILENO};
  StreamKeyboard lines_{input_};
  CheckedKeyboard keyboard_{lines_, output_, out_, tape_};
  SilentSound sound_;
  SleepTimer timer_{0.0};
};

}  // namespace

std::unique_ptr<FrontEnd> MakePlainFrontEnd(Screen& screen, const FrontEndOptions&) {
  return std::make_unique<PlainFrontEnd>(screen);
}

}  // namespace yarn
