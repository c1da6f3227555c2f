// The terminal front-end's keyboard, sound and timer on top of the terminal
// display, and its construction from the command-line options.
#include "frontends/terminal/terminal_frontend.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "frontends/key_help.h"
#include "frontends/line_editor.h"
#include "frontends/scrollback.h"
#include "frontends/terminal/terminal_display.h"
#include "frontends/terminal/terminal_signals.h"
#include "platform/cp437.h"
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

class TerminalFrontEnd : public FrontEnd, public Keyboard, public Sound, public Timer, public Panel {
 public:
  TerminalFrontEnd(Screen& screen, std::unique_ptr<TerminalDisplay> display, double delayUnitMs, bool beep,
                   bool status)
      : screen_(screen),
        display_(std::move(display)),
        delayUnitMs_(delayUnitMs),
        beep_(beep),
        status_(status) {
    screen_.SetHistory(scrollback_.get());
    display_->SetScrollback(scrollback_.get(), &reader_);
  }
  ~TerminalFrontEnd() override {
    Close();
    screen_.SetHistory(nullptr);
  }
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  Keyboard& keyboard() override { return *this; }
  Sound& sound() override { return *this; }
  Timer& timer() override { return *this; }
  Panel* panel() override { return this; }
  void Attach(const Interpreter& game) override { game_ = &game; }
  void Close() override;

  bool ReadLine(Screen& screen, std::string& line) override;
  bool KeyWaiting() override;
  bool WaitKey() override;
  void WaitKeyFor(int milliseconds) override;
  // On the status line until the next key.
  bool ShowNotice(std::string_view text) override {
    noticeShown_ = true;
    display_->SetNotice(text);
    display_->Present(screen_, Presence::Busy);
    return true;
  }
  // The game's beep before a key wait, only when asked for (the key wait's
  // cue shows it anyway); the line editor's refusals still ring.
  void Beep() override {
    if (beep_) display_->Beep();
  }
  void Pause(double units) override;

  void Hint(std::string_view text) override {
    hintShown_ = true;
    display_->SetHint(text);
    display_->Present(screen_, Presence::Busy);
  }
  bool Confirm(std::string_view question) override { return AskYes(question); }
  void Place(std::string_view room) override {
    if (!status_) return;
    display_->SetStatus(room);
    display_->Present(screen_, Presence::Busy);
  }
  std::string_view KeyHelp() const override { return kTerminalKeyHelp; }

 private:
  enum class Got { Key, Nothing, Stop };
  // Waits up to `timeoutMs` for a key from the terminal, keeping the terminal
  // up to date through resizes.
  Got ReadTerminal(Key& key, int timeoutMs, Presence presence);
  // Waits for a key until one comes or a stop is asked for. Keys that page
  // through the earlier text are handled here and do not count.
  bool WaitForKey(Key& key, Presence presence);
  bool NextKey(Key& key, Presence presence);
  // PageUp and PageDown move the reading view; while it is shown any other
  // key goes back to the game. True when the key was used so.
  bool Reading(const Key& key, Presence presence);
  // Asks `question` on the status line; true for yes (or a stop request).
  bool AskYes(std::string_view question);
  // Leaves the last screenful of the game's text in the terminal.
  void WriteLastText();
  // What a key does to the line; false when it ends the input.
  bool Edit(Screen& screen, const Key& key, bool& done);

  Screen& screen_;
  std::unique_ptr<TerminalDisplay> display_;
  double delayUnitMs_;
  bool beep_;
  bool status_;
  LineEditor editor_;
  bool noticeShown_ = false;  // a notice is on the status line
  bool hintShown_ = false;    // a hint is on the spare row
  TypeAhead typeAhead_;
  std::unique_ptr<Scrollback> scrollback_ = std::make_unique<Scrollback>();
  ScrollbackReader reader_;
  const Interpreter* game_ = nullptr;
  bool closed_ = false;
};

void TerminalFrontEnd::Close() {
  if (closed_) return;
  closed_ = true;
  display_->Close();
  WriteLastText();
}

void TerminalFrontEnd::WriteLastText() {
  const int rows = display_->Rows();
  if (rows < 0) return;
  // In rows no wider than the terminal, so that they make one screenful.
  const size_t width = display_->ReadingWidth(screen_);
  const size_t lines = scrollback_->Rows(screen_, width);
  // The screenful less one row, for the shell's prompt that follows.
  const size_t shown = static_cast<size_t>(std::max(rows - 1, 1));
  std::string text;
  for (size_t i = lines > shown ? lines - shown : 0; i < lines; ++i) {
    AppendCp437(text, scrollback_->Row(screen_, width, i), !display_->Unicode());
    text.push_back('\n');
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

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
  for (;;) {
    if (!NextKey(key, presence)) return false;
    if (noticeShown_ || hintShown_) {
      // A notice stays until the player's next key, which then acts as usual.
      noticeShown_ = false;
      hintShown_ = false;
      display_->SetNotice({});
      display_->SetHint({});
      display_->Present(screen_, presence);
    }
    if (!Reading(key, presence)) return true;
  }
}

bool TerminalFrontEnd::Reading(const Key& key, Presence presence) {
  const bool page = key.function && (key.code == KEY_PPAGE || key.code == KEY_NPAGE);
  if (!page && !reader_.Reading()) return false;
  const int rows = display_->ReadingRows();
  if (!page)
    reader_.Stop();
  else if (const size_t width = display_->ReadingWidth(screen_);
           !reader_.Scroll(scrollback_->Rows(screen_, width),
                           (key.code == KEY_PPAGE ? -1 : 1) * ScrollbackReader::Page(rows), rows,
                           scrollback_->ScreenRows(screen_, width)))
    display_->Beep();
  display_->Present(screen_, presence);
  return true;
}

bool TerminalFrontEnd::AskYes(std::string_view question) {
  display_->SetNotice(question);
  bool yes = true;
  for (;;) {
    display_->Present(screen_, Presence::Busy);
    Key key;
    if (!NextKey(key, Presence::Busy)) break;
    if (key.function) continue;
    if (key.code == L'y' || key.code == L'Y') break;
    if (key.code == L'n' || key.code == L'N' || key.code == Control('[') || key.code == Control('G')) {
      yes = false;
      break;
    }
  }
  display_->SetNotice({});
  display_->Present(screen_, Presence::Busy);
  return yes;
}

bool TerminalFrontEnd::NextKey(Key& key, Presence presence) {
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
      case KEY_F(1):
      case KEY_F(2):
      case KEY_F(3):
      case KEY_F(4):
        // Help, undo, restore and the transcript: their typed forms, entered
        // as if typed.
        editor_.Replace(screen, key.code == KEY_F(1)   ? kHelpTyping
                                : key.code == KEY_F(2) ? kUndoTyping
                                : key.code == KEY_F(3) ? kRestoreTyping
                                                       : kScriptTyping);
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
        // On an empty line the end of input, as in a shell (asking first
        // when that would lose play); else delete.
        if (editor_.Empty()) return game_ != nullptr && PlayedSinceSave(*game_) && !AskYes(kQuitQuestion);
        edit = EditKey::Delete;
        break;
      case Control('L'):
        display_->Repaint();
        return true;
      case Control('['):
        // Escape empties the line; on an empty line it answers nothing.
        if (!editor_.Empty()) {
          editor_.Replace(screen, "");
          return true;
        }
        edit = EditKey::Enter;
        break;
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

void TerminalFrontEnd::WaitKeyFor(int milliseconds) {
  display_->Present(screen_, Presence::Busy);
  if (!typeAhead_.Empty()) {
    typeAhead_.Pop();
    return;
  }
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  PlayerWait wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    Key key;
    if (ReadTerminal(key, static_cast<int>(std::min<long long>(left, kPollMs)), Presence::Busy) !=
        Got::Nothing)
      return;
  }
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
  const bool cellsInstead = options.pixelPictures && !display->PixelPictures();
  auto frontEnd = std::make_unique<TerminalFrontEnd>(screen, std::move(display), options.delayUnitMs,
                                                     options.beep && options.beepChosen, options.status);
  // Said once, on the notice rows until the first key.
  if (cellsInstead)
    frontEnd->ShowNotice(
        "--pixel-pictures: this terminal has no pixel graphics that Yarnspin knows; "
        "pictures are drawn in character cells.");
  return frontEnd;
}

}  // namespace yarn
