// The window front-end's keyboard and timer on the event loop, and its
// construction from the command-line options.
#include "frontends/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "frontends/key_help.h"
#include "frontends/window/beep.h"
#include "frontends/window/display.h"
#include "frontends/window/event_loop.h"
#include "frontends/window/script_keys.h"
#include "platform/screen.h"

namespace yarn {
namespace {

using window::EventLoop;
using window::Key;

class WindowKeyboard : public Keyboard {
 public:
  explicit WindowKeyboard(EventLoop& loop) : loop_(loop) {}

  // Feeds keys to the line editor until one finishes the line; `line` is written just then and
  // stays untouched when the window closes.
  bool ReadLine(Screen& screen, std::string& line) override {
    editor_.Begin(screen);
    Key key;
    for (;;) {
      if (!loop_.NextKey(window::Waiting::Line, key)) return false;  // the window was closed
      if (key.undo || !key.command.empty()) {
        // Undo, help and restore: their typed forms, entered as if typed.
        editor_.Replace(screen, key.undo ? kUndoTyping : key.command);
        editor_.Press(screen, EditKey::Enter);
        break;
      }
      if (key.escape) {
        // Escape empties the line; on an empty line it answers nothing.
        if (!editor_.Empty()) {
          editor_.Replace(screen, "");
          continue;
        }
        editor_.Press(screen, EditKey::Enter);
        break;
      }
      // A key that does no editing, such as a function key without a command, is dropped and the
      // wait goes on.
      if (key.editing && editor_.Press(screen, key.edit, key.c) == EditResult::Done) break;
    }
    line = editor_.Line();
    return true;
  }
  bool KeyWaiting() override { return loop_.KeyWaiting(); }
  bool InputEnded() override { return loop_.Closed(); }
  bool WaitKey() override {
    Key key;
    return loop_.NextKey(window::Waiting::Key, key);
  }
  // Looks for a key between short sleeps, because Sleep does not return early for one. A zero or
  // negative time returns at once without looking.
  void WaitKeyFor(int milliseconds) override {
    const uint64_t end = SDL_GetTicks64() + static_cast<uint64_t>(std::max(milliseconds, 0));
    for (uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
      // Also true once the window is closed; NextKey then fails at once and the wait ends early.
      // Otherwise NextKey takes the key out of the queue, so that it does not turn up in the next
      // line typed.
      if (loop_.KeyWaiting()) {
        Key key;
        loop_.NextKey(window::Waiting::Key, key);
        return;
      }
      // A wait of 50 ms sleeps about 20, 20 and 10, so a key is noticed within some 20 ms. The
      // loop condition keeps the unsigned `end - now` from wrapping.
      loop_.Sleep(static_cast<double>(std::min<uint64_t>(end - now, 20)));
    }
  }

 private:
  EventLoop& loop_;
  LineEditor editor_;  // kept from line to line for its history
};

class WindowTimer : public Timer {
 public:
  WindowTimer(EventLoop& loop, double unitMs) : loop_(loop), unitMs_(unitMs) {}
  void Pause(double units) override { loop_.Sleep(units * unitMs_); }

 private:
  EventLoop& loop_;
  double unitMs_;
};

// The beep unless the player muted it.
class WindowSound : public Sound {
 public:
  explicit WindowSound(EventLoop& loop) : loop_(loop) {}
  void Beep() override {
    if (!loop_.Muted()) beep_.Beep();
  }

 private:
  EventLoop& loop_;
  window::SdlBeep beep_;
};

// Owns the display, the event loop on it, and the keyboard, timer and sound that refer to that
// loop. Close destroys the loop, so those three must not be used afterwards.
class WindowFrontEnd : public FrontEnd, public Panel {
 public:
  WindowFrontEnd(Screen& screen, std::unique_ptr<window::Display> display,
                 std::vector<window::ScriptStep> script, double unitMs, bool beep, bool status)
      : screen_(screen),
        status_(status),
        display_(std::move(display)),
        loop_(std::make_unique<EventLoop>(screen, *display_, std::move(script), !beep)),
        keyboard_(*loop_),
        timer_(*loop_, unitMs),
        sound_(std::make_unique<WindowSound>(*loop_)) {}
  ~WindowFrontEnd() override { Close(); }
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  Keyboard& keyboard() override { return keyboard_; }
  Sound& sound() override { return *sound_; }
  Timer& timer() override { return timer_; }
  void Attach(const Interpreter& game) override { loop_->Attach(game); }
  Panel* panel() override { return this; }
  // On row 25 when it is free and the hint fits there in one line, else
  // over the top rows: a hint never hides the question it is about.
  void Hint(std::string_view text) override {
    if (loop_ == nullptr) return;
    // In the graphics mode row 25 counts as free wherever the cursor is; in text mode the cursor
    // must be above the last row. Even then a hint of 45 characters on a 40-column screen goes to
    // the top.
    const bool rowFree = screen_.Graphics() || screen_.Row() < kScreenRows;
    loop_->ShowNotice(text, !rowFree || text.size() > static_cast<size_t>(screen_.Columns()));
  }
  // After Close the answer is yes, the same as for a window closed during the question.
  bool Confirm(std::string_view question) override { return loop_ == nullptr || loop_->Confirm(question); }
  void Place(std::string_view room) override {
    if (display_ != nullptr && status_) display_->SetPlace(room);
  }
  std::string_view KeyHelp() const override { return kWindowKeyHelp; }
  bool ShowNotice(std::string_view text) override {
    if (loop_ == nullptr) return false;
    loop_->ShowNotice(text);
    return true;
  }
  // Takes things down in reverse order of dependence: the sound refers to the loop, the loop to
  // the display, and SDL goes last, after its window. A null display marks a front-end already
  // closed, so the destructor can call this again.
  void Close() override {
    if (display_ == nullptr) return;
    sound_.reset();
    loop_.reset();
    display_.reset();
    SDL_Quit();
  }

 private:
  Screen& screen_;
  bool status_;
  // Members are initialised in the order declared here, whatever the constructor's list says: the
  // loop needs the display, and the keyboard, timer and sound need the loop.
  std::unique_ptr<window::Display> display_;
  std::unique_ptr<EventLoop> loop_;
  WindowKeyboard keyboard_;
  WindowTimer timer_;
  std::unique_ptr<WindowSound> sound_;
};

}  // namespace

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(Screen& screen, const FrontEndOptions& options) {
  std::vector<window::ScriptStep> script;
  std::string error;
  // The script is read before the window opens, so a bad one ends with a message and no window.
  if (!options.keyScript.empty() && !window::LoadScript(options.keyScript, script, error)) {
    std::cerr << "yarnspin: " << error << '\n';
    return nullptr;
  }
  const window::Aspect aspect = options.monitorAspect ? window::Aspect::Monitor : window::Aspect::Square;
  std::unique_ptr<window::Display> display =
      window::Display::Open(aspect, options.scale, options.title, error);
  if (display == nullptr) {
    std::cerr << "yarnspin: cannot open a window: " << error << '\n';
    return nullptr;
  }
  return std::make_unique<WindowFrontEnd>(screen, std::move(display), std::move(script), options.delayUnitMs,
                                          options.beep, options.status);
}

}  // namespace yarn
