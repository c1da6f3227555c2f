#include "frontends/terminal/terminal_frontend.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>

#include "frontends/line_editor.h"
#include "frontends/terminal/terminal_display.h"
#include "frontends/terminal/terminal_signals.h"
#include "platform/screen.h"

namespace yarn {
namespace {

// How often a wait looks at the stop request.
constexpr int kPollMs = 100;

constexpr wint_t Control(char c) {
  return static_cast<wint_t>(c - '@');
}

struct Key {
  bool function = false;  // an ncurses KEY_ code rather than a character
  wint_t code = 0;
};

// Keys that came while the game was pausing, kept for the next read.
class TypeAhead {
 public:
  bool Empty() const { return count_ == 0; }
  void Push(const Key& key) {
    if (count_ == keys_.size()) return;  // a full buffer drops keys, as the PC's did
    keys_[(first_ + count_) % keys_.size()] = key;
    ++count_;
  }
  Key Pop() {
    const Key key = keys_[first_];
    first_ = (first_ + 1) % keys_.size();
    --count_;
    return key;
  }

 private:
  std::array<Key, 64> keys_{};
  size_t first_ = 0;
  size_t count_ = 0;
};

class TerminalFrontEnd : public FrontEnd, public Keyboard, public Sound, public Timer {
 public:
  TerminalFrontEnd(Screen& screen, std::unique_ptr<TerminalDisplay> display, double delayUnitMs)
      : screen_(screen), display_(std::move(display)), delayUnitMs_(delayUnitMs) {}
  ~TerminalFrontEnd() override { display_->Close(); }
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  Keyboard& keyboard() override { return *this; }
  Sound& sound() override { return *this; }
  Timer& timer() override { return *this; }
  void Close() override { display_->Close(); }

  bool ReadLine(Screen& screen, std::string& line) override;
  bool KeyWaiting() override;
  bool WaitKey() override;
  void Beep() override { display_->Beep(); }
  void Pause(double units) override;

 private:
  enum class Got { Key, Nothing, Stop };
  // Waits up to `timeoutMs` for a key from the terminal, keeping the terminal
  // up to date through resizes.
  Got ReadTerminal(Key& key, int timeoutMs, Presence presence);
  // Waits for a key until one comes or a stop is asked for.
  bool WaitForKey(Key& key, Presence presence);
  // What a key does to the line; false when it ends the input.
  bool Edit(Screen& screen, const Key& key, bool& done);

  Screen& screen_;
  std::unique_ptr<TerminalDisplay> display_;
  double delayUnitMs_;
  LineEditor editor_;
  TypeAhead typeAhead_;
};

TerminalFrontEnd::Got TerminalFrontEnd::ReadTerminal(Key& key, int timeoutMs, Presence presence) {
  if (StopRequested()) return Got::Stop;
  timeout(timeoutMs);
  wint_t code = 0;
  const int kind = get_wch(&code);
  if (StopRequested()) return Got::Stop;
  if (kind == ERR) return Got::Nothing;
  if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
    display_->Present(screen_, presence);
    return Got::Nothing;
  }
  key = Key{kind == KEY_CODE_YES, code};
  return Got::Key;
}

bool TerminalFrontEnd::WaitForKey(Key& key, Presence presence) {
  if (!typeAhead_.Empty()) {
    key = typeAhead_.Pop();
    return true;
  }
  PlayerWait wait;
  for (;;) {
    switch (ReadTerminal(key, kPollMs, presence)) {
      case Got::Key:
        return true;
      case Got::Stop:
        return false;
      case Got::Nothing:
        break;
    }
  }
}

bool TerminalFrontEnd::ReadLine(Screen& screen, std::string& line) {
  screen.BeginLineInput();
  editor_.Begin(screen);
  bool done = false;
  while (!done) {
    display_->Present(screen, Presence::Typing);
    Key key;
    if (!WaitForKey(key, Presence::Typing) || !Edit(screen, key, done)) {
      line.clear();
      screen.EndLineInput();
      return false;
    }
  }
  line = editor_.Line();
  screen.EndLineInput();
  display_->Present(screen, Presence::Busy);
  return true;
}

bool TerminalFrontEnd::Edit(Screen& screen, const Key& key, bool& done) {
  EditKey edit = EditKey::Character;
  char typed = '\0';
  if (key.function) {
    switch (key.code) {
      case KEY_BACKSPACE:
        edit = EditKey::Backspace;
        break;
      case KEY_DC:
        edit = EditKey::Delete;
        break;
      case KEY_LEFT:
        edit = EditKey::Left;
        break;
      case KEY_RIGHT:
        edit = EditKey::Right;
        break;
      case KEY_HOME:
        edit = EditKey::Home;
        break;
      case KEY_END:
        edit = EditKey::End;
        break;
      case KEY_UP:
        edit = EditKey::HistoryUp;
        break;
      case KEY_DOWN:
        edit = EditKey::HistoryDown;
        break;
      case KEY_ENTER:
        edit = EditKey::Enter;
        break;
      default:
        return true;  // other function keys do nothing
    }
  } else {
    switch (key.code) {
      case L'\r':
      case L'\n':
        edit = EditKey::Enter;
        break;
      case 127:
      case Control('H'):
        edit = EditKey::Backspace;
        break;
      case Control('A'):
        edit = EditKey::Home;
        break;
      case Control('E'):
        edit = EditKey::End;
        break;
      case Control('B'):
        edit = EditKey::Left;
        break;
      case Control('F'):
        edit = EditKey::Right;
        break;
      case Control('P'):
        edit = EditKey::HistoryUp;
        break;
      case Control('N'):
        edit = EditKey::HistoryDown;
        break;
      case Control('D'):
        // On an empty line the end of input, as in a shell; else delete.
        if (editor_.Empty()) return false;
        edit = EditKey::Delete;
        break;
      case Control('L'):
        display_->Repaint();
        return true;
      case Control('['):
        return true;  // a lone Escape
      default:
        // The screen holds the PC's characters: printable ASCII is typed, the
        // rest is refused.
        typed = key.code < 128 ? static_cast<char>(key.code) : '\0';
        break;
    }
  }
  const EditResult result = editor_.Press(screen, edit, typed);
  if (result == EditResult::Refused) display_->Beep();
  done = result == EditResult::Done;
  return true;
}

bool TerminalFrontEnd::KeyWaiting() {
  display_->Present(screen_, Presence::Busy);
  if (!typeAhead_.Empty()) return true;
  Key key;
  if (ReadTerminal(key, 0, Presence::Busy) != Got::Key) return false;
  typeAhead_.Push(key);
  return true;
}

bool TerminalFrontEnd::WaitKey() {
  display_->Present(screen_, Presence::WaitingKey);
  Key key;
  const bool got = WaitForKey(key, Presence::WaitingKey);
  display_->Present(screen_, Presence::Busy);
  return got;
}

void TerminalFrontEnd::Pause(double units) {
  display_->Present(screen_, Presence::Busy);
  const double ms = units * delayUnitMs_;
  if (!(ms > 0)) return;  // also NaN
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double, std::milli>(std::min(ms, 3.6e6)));
  PlayerWait wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    // Keys typed now are kept for the next read; the pause goes on.
    Key key;
    const Got got = ReadTerminal(key, static_cast<int>(std::min<long long>(left, kPollMs)), Presence::Busy);
    if (got == Got::Stop) return;
    if (got == Got::Key) typeAhead_.Push(key);
  }
}

}  // namespace

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(Screen& screen, const FrontEndOptions& options) {
  std::string error;
  std::unique_ptr<TerminalDisplay> display = TerminalDisplay::Open(options.pixelPictures, error);
  if (display == nullptr) {
    std::cerr << "yarnspin: " << error << " (try --frontend=plain)\n";
    return nullptr;
  }
  return std::make_unique<TerminalFrontEnd>(screen, std::move(display), options.delayUnitMs);
}

}  // namespace yarn
