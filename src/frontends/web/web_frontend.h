#pragma once
// The web front-end: the interpreter compiled to WebAssembly inside a page.
// Every wait of the synchronous core (a line, a key, a pause) becomes a wait
// on the page's events through Asyncify: the core's call stack is put aside
// while the browser runs the page, and taken up again when the key comes.
// The page draws the emulated screen that this side paints into pixels, keeps
// the screen tape as the scrollback and the text that screen readers follow,
// and stores the saved games and the printer file.
#include <array>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

#include "frontends/line_editor.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/tape.h"
#include "platform/video_layout.h"

namespace yarn {
struct Interpreter;
}

namespace yarn::web {

// The screen tape's stream: text goes to the page in pieces, at the latest
// whenever the game waits.
class PageStreamBuf : public std::streambuf {
 public:
  PageStreamBuf() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  int sync() override;
  int_type overflow(int_type c) override;

 private:
  std::array<char, 1024> buffer_{};
};

// Shows the screen on the page: painted into pixels only when it changed.
class PagePresenter {
 public:
  explicit PagePresenter(const Screen& screen) : screen_(screen) {}
  // `cursor`: the page shows the cursor at the screen's cursor cell.
  void Present(bool cursor);

 private:
  const Screen& screen_;
  uint64_t shownVersion_ = ~uint64_t{0};
  std::array<uint32_t, kTextWidth * kScreenHeight> pixels_{};
};

class PageKeyboard : public Keyboard {
 public:
  PageKeyboard(const Screen& screen, PagePresenter& presenter, PageStreamBuf& tapeOut, const Tape& tape)
      : screen_(screen), presenter_(presenter), tapeOut_(tapeOut), tape_(tape) {}

  bool ReadLine(Screen& screen, std::string& line) override;
  bool KeyWaiting() override;
  bool WaitKey() override;
  // The game being played, so that the page can ask before leaving it with
  // play unsaved.
  void Attach(const Interpreter& interpreter) { interpreter_ = &interpreter; }
  // Waits for the key that answers a question on the page's status line:
  // Y for yes, N or Escape for no (other keys are passed over); yes also
  // when the input ends.
  bool WaitYes();

 private:
  // Everything the page should have before the game waits: the screen, the
  // tape so far, the files the game wrote.
  void BeforeWait(bool cursor);

  const Screen& screen_;
  PagePresenter& presenter_;
  PageStreamBuf& tapeOut_;
  const Tape& tape_;
  const Interpreter* interpreter_ = nullptr;
  LineEditor editor_;  // kept from line to line for its history
  // The screen as the line began: the finished line is echoed on it once
  // more, as the plain keyboard echoes it, so that the tape and the screen
  // show the line and not the edits that made it.
  Screen before_;
};

// The page's notices, questions and title: notices and questions on its
// status line (until the next key), the room's name in the page's title.
class PagePanel : public Panel {
 public:
  explicit PagePanel(PageKeyboard& keyboard) : keyboard_(keyboard) {}
  void Hint(std::string_view text) override;
  bool Confirm(std::string_view question) override;
  void Place(std::string_view room) override;
  std::string_view KeyHelp() const override;

 private:
  PageKeyboard& keyboard_;
  std::string place_;
};

class PageSound : public Sound {
 public:
  void Beep() override;
};

class PageTimer : public Timer {
 public:
  PageTimer(PagePresenter& presenter, PageStreamBuf& tapeOut, double unitMs)
      : presenter_(presenter), tapeOut_(tapeOut), unitMs_(unitMs) {}
  void Pause(double units) override;

 private:
  PagePresenter& presenter_;
  PageStreamBuf& tapeOut_;
  double unitMs_;
};

// The run is over: the page says so and offers to start again.
void ReportEnd(int status, const std::string& message);
// A problem the game goes on after (the printer echo is lost): the page shows it.
void ReportProblem(const std::string& line);

}  // namespace yarn::web
