// The window's event loop: SDL events into keys, the screen shown while the
// core waits, and the steps of a key script.
#include "frontends/window/event_loop.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "frontends/frontend.h"
#include "frontends/key_help.h"
#include "frontends/window/display.h"
#include "platform/screen.h"

namespace yarn::window {
namespace {

// The cursor blinks about twice a second, as the old adapter's did.
constexpr int kBlinkMs = 266;
// Without a cursor to blink the loop still looks up now and then.
constexpr int kIdleMs = 500;
// The longest a script's resize step holds back the next step when the window never reports the
// size asked for.
constexpr uint64_t kResizeWaitMs = 3000;
// The text is read back in a view of the screen's first 24 rows.
constexpr int kReadingRows = kLastScrollRow;
// One wheel event moves this many lines however far it turned; just the sign of its distance
// counts.
constexpr int kWheelLines = 3;

constexpr std::string_view kBeepOff = "Beep off (F8 turns it on)";
constexpr std::string_view kBeepOn = "Beep on";

// HandleKeyDown drops these at once, so that pressing Shift on the way to another key does not
// clear a notice, leave the reading view or end a key wait.
bool IsModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// SDL's codes for printable ASCII keys are the characters themselves. Delete is 127 and falls
// outside, and arrows and function keys have far larger codes.
bool IsPrintable(SDL_Keycode key) {
  return key >= ' ' && key < 127;
}

}  // namespace

EventLoop::EventLoop(Screen& screen, Display& display, std::vector<ScriptStep> script, bool muted)
    : screen_(screen),
      display_(display),
      blinkStart_(SDL_GetTicks()),
      muted_(muted),
      script_(std::move(script)) {
  // Closing the window is a request the loop may question, not SDL's quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Printable characters reach the queue from SDL's text events rather than from key presses, so
  // text input has to be on.
  SDL_StartTextInput();
  screen_.SetHistory(&scrollback_);
}

// The screen was handed a pointer to a member of this object, so it must let go before that member
// is destroyed. The screen and the display have to outlive the loop.
EventLoop::~EventLoop() {
  screen_.SetHistory(nullptr);
}

// A ring: head_ is the oldest key and count_ how many are held, so with head_ at 3 and two keys
// held the new one goes in slot 5, modulo the size.
void EventLoop::Push(Key key) {
  if (count_ == kQueueSize) return;  // a full type-ahead buffer drops the key
  queue_[(head_ + count_) % kQueueSize] = key;
  ++count_;
}

// Empties SDL's queue without blocking, so events pushed by a script step are handled before the
// loops try the next step.
void EventLoop::Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

// Changes state or queues keys but draws nothing; the waiting loops call Show afterwards.
void EventLoop::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // A termination request or an interrupt from outside: no question.
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestQuit();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        display_.SizeChanged(event.window.data1, event.window.data2);
      display_.Invalidate();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      HandleMouse(event);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      display_.Reset();
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key.keysym);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    default:
      break;
  }
}

// Closes at once when there is nothing to lose. Otherwise it raises asking_ with question_ empty,
// which Show and Answer take to mean the quit question.
void EventLoop::RequestQuit() {
  // A second request while the question is shown ends without an answer.
  if (asking_ || game_ == nullptr || !PlayedSinceSave(*game_))
    // (closing during the game's own question ends at once too)
    closed_ = true;
  else
    asking_ = true;
}

// Takes y, n or Escape (as no); for any other character it returns false and the question stays
// up. A question from Confirm gets its answer in answeredYes_, while yes to the quit question
// closes the loop.
bool EventLoop::Answer(char c) {
  const bool yes = c == 'y' || c == 'Y';
  if (!yes && c != 'n' && c != 'N' && c != '\x1b') return false;
  if (!question_.empty())
    answeredYes_ = yes;
  else if (yes)
    closed_ = true;
  asking_ = false;
  return true;
}

// Blocks until the question is answered, with its own loop so that drawing and script steps go on
// meanwhile. Keys queued earlier stay queued for NextKey.
bool EventLoop::Confirm(std::string_view question) {
  question_ = question;
  asking_ = true;
  answeredYes_ = false;
  while (asking_ && !closed_) {
    Poll();
    Show(false, false);
    // Poll may just have taken the answer. Without this second test a script step could run, or
    // the loop sleep, after the question is over.
    if (!asking_ || closed_) break;
    if (RunScriptStep()) continue;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::min(kIdleMs, HoldMs()))) Handle(event);
  }
  // Closing ends the loop with asking_ still set.
  asking_ = false;
  question_ = {};
  // Closing counts as yes, so a caller must not take true for a typed answer.
  return closed_ || answeredYes_;
}

// Negative lines go back to older text. The row counts depend on the screen's width, so they are
// taken afresh for each move.
void EventLoop::Read(int lines) {
  const auto width = static_cast<size_t>(screen_.Columns());
  reader_.Scroll(scrollback_.Rows(screen_, width), lines, kReadingRows,
                 scrollback_.ScreenRows(screen_, width));
}

// Stops at the first line break, so a paste cannot press Enter: "ab", a newline and "cd" queue
// just a and b. Bytes outside printable ASCII are skipped.
void EventLoop::Paste(const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0' && *p != '\n' && *p != '\r'; ++p)
    if (*p >= ' ' && *p < 127) Push({.editing = true, .edit = EditKey::Character, .c = *p});
}

void EventLoop::HandleMouse(const SDL_Event& event) {
  if (asking_) return;
  if (event.type == SDL_MOUSEWHEEL) {
    // A flipped wheel reports its distance with the sign reversed; undoing that keeps positive as
    // back towards older text.
    const int y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
    if (y != 0) Read(y > 0 ? -kWheelLines : kWheelLines);
    return;
  }
  if (event.button.button == SDL_BUTTON_MIDDLE) {
    char* selection = SDL_GetPrimarySelectionText();
    Paste(selection);
    SDL_free(selection);
  } else if (event.button.button == SDL_BUTTON_LEFT) {
    // A click goes back from reading, or counts as a key (for a key wait).
    if (reader_.Reading())
      reader_.Stop();
    else
      Push({});
  }
}

// The order of the tests decides who gets a key: an open question first, then quitting and paging,
// then the reading view, and the game last. Moving a test changes what a key does in those states.
void EventLoop::HandleKeyDown(const SDL_Keysym& key) {
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const auto edit = [this](EditKey k) { Push({.editing = true, .edit = k}); };
  if (IsModifier(key.sym)) return;
  // A notice lasts until the next key. It is cleared before F8 is looked at, so the notice F8 sets
  // survives its own key press.
  notice_ = {};
  noticeAtTop_ = false;
  // A printable key the loop takes itself brings its text event after it.
  const bool bringsText = IsPrintable(key.sym) && !ctrl;
  if (asking_) {
    const char c = key.sym == SDLK_ESCAPE ? '\x1b' : static_cast<char>(IsPrintable(key.sym) ? key.sym : 0);
    Answer(c);
    // Without this the "y" that answered would arrive again as text and be typed into the game's
    // line.
    swallowText_ = bringsText;
    return;
  }
  if (ctrl && (key.sym == SDLK_c || key.sym == SDLK_q)) {
    RequestQuit();
    return;
  }
  // Tested before the reading view's own check, since paging must move that view and not leave it.
  if (key.sym == SDLK_PAGEUP || key.sym == SDLK_PAGEDOWN) {
    Read((key.sym == SDLK_PAGEUP ? -1 : 1) * ScrollbackReader::Page(kReadingRows));
    return;
  }
  if (reader_.Reading()) {
    // Any other key goes back to the game and does nothing else.
    reader_.Stop();
    swallowText_ = bringsText;
    return;
  }
  if (key.sym == SDLK_F2 || (ctrl && key.sym == SDLK_z)) {
    Push({.undo = true});
    return;
  }
  if (key.sym == SDLK_F1 || key.sym == SDLK_F3 || key.sym == SDLK_F4) {
    Push({.command = key.sym == SDLK_F1 ? kHelpTyping : key.sym == SDLK_F3 ? kRestoreTyping : kScriptTyping});
    return;
  }
  if (key.sym == SDLK_ESCAPE) {
    Push({.escape = true});
    return;
  }
  if (key.sym == SDLK_F8) {
    muted_ = !muted_;
    notice_ = muted_ ? kBeepOff : kBeepOn;
    return;
  }
  if (ctrl && key.sym == SDLK_v) {
    char* clipboard = SDL_GetClipboardText();
    Paste(clipboard);
    SDL_free(clipboard);
    return;
  }
  // Printable keys fall through to the end and wait for their text event; other keys, such as F5,
  // are queued as an empty Key, just as a click is.
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt)
        display_.ToggleFullScreen();
      else
        edit(EditKey::Enter);
      return;
    case SDLK_F12:
      display_.ToggleAspect();
      return;
    case SDLK_BACKSPACE:
      edit(EditKey::Backspace);
      return;
    case SDLK_DELETE:
      edit(EditKey::Delete);
      return;
    case SDLK_LEFT:
      edit(EditKey::Left);
      return;
    case SDLK_RIGHT:
      edit(EditKey::Right);
      return;
    case SDLK_HOME:
      edit(EditKey::Home);
      return;
    case SDLK_END:
      edit(EditKey::End);
      return;
    case SDLK_UP:
      edit(EditKey::HistoryUp);
      return;
    case SDLK_DOWN:
      edit(EditKey::HistoryDown);
      return;
    default:
      break;
  }
  // A printable key brings its character in the text event that follows.
  if (bringsText) return;
  Push({});
}

void EventLoop::HandleText(const char* text) {
  if (swallowText_) {
    swallowText_ = false;
    return;
  }
  if (asking_) {
    // Typed text without its key (a script's): the first character answers.
    Answer(text[0]);
    return;
  }
  // Text arriving without its key press leaves the reading view and is still typed, whereas a real
  // key is used up by leaving.
  if (reader_.Reading()) reader_.Stop();
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so one character makes
    // one key: of C3 A9, C3 queues an empty key and A9 nothing.
    if (byte >= ' ' && byte < 127)
      Push({.editing = true, .edit = EditKey::Character, .c = *p});
    else if ((byte & 0xC0) != 0x80)
      Push({});  // a character beyond ASCII is a key, but no text
  }
}

// Even periods since blinkStart_ show the cursor. At 600 ms elapsed, 600 / 266 is 2, so it is on,
// and 600 % 266 is 68, leaving 198 ms to the change. Unsigned subtraction stays right when the
// tick counter wraps.
bool EventLoop::CursorPhase(uint32_t now, int& msToChange) const {
  const uint32_t elapsed = now - blinkStart_;
  msToChange = kBlinkMs - static_cast<int>(elapsed % kBlinkMs);
  return (elapsed / kBlinkMs) % 2 == 0;
}

void EventLoop::Show(bool cursor, bool cue) {
  Overlay overlay;
  const bool reading = reader_.Reading();
  if (reading) {
    overlay.scrollback = &scrollback_;
    overlay.top = reader_.Top();
  }
  // A question comes before the reading bar, and that before a notice.
  overlay.bar = asking_ ? (question_.empty() ? kQuitQuestion : question_) : reading ? kReadingBar : notice_;
  overlay.barAtTop = !asking_ && !reading && noticeAtTop_;
  overlay.cue = cue && !reading;
  // The overlay has to be set first: a changed one marks the texture as out of date, which is what
  // makes Show draw again.
  display_.SetOverlay(overlay);
  display_.Show(screen_, cursor && !reading && !asking_);
}

// Returns false, with key untouched, once the loop is closed. Queued keys are held back while a
// question or the reading view is up.
bool EventLoop::NextKey(Waiting waiting, Key& key) {
  for (;;) {
    Poll();
    if (closed_) return false;
    if (count_ > 0 && !asking_ && !reader_.Reading()) {
      key = queue_[head_];
      head_ = (head_ + 1) % kQueueSize;
      --count_;
      // The cursor stays on while the player types.
      blinkStart_ = SDL_GetTicks();
      return true;
    }
    // CursorPhase shortens this for a line wait alone; for a key wait the && skips the call and
    // the idle time stands.
    int wait = kIdleMs;
    const bool on = waiting == Waiting::Line && CursorPhase(SDL_GetTicks(), wait);
    Show(on, waiting == Waiting::Key);
    if (RunScriptStep()) continue;
    SDL_Event event;
    // Wakes for an event, a cursor change or the end of a script's hold, whichever is first. SDL
    // has already removed the event from its queue, so it must be handled here.
    if (SDL_WaitEventTimeout(&event, std::min(wait, HoldMs()))) Handle(event);
  }
}

// Leaves the key in the queue. A closed loop also gives true, and NextKey then returns false.
bool EventLoop::KeyWaiting() {
  Poll();
  Show(false, false);
  return closed_ || count_ > 0;
}

// Zero, negative and NaN times still poll and draw once, and the cap keeps the cast in range. Keys
// are queued without ending the sleep; closing does end it.
void EventLoop::Sleep(double ms) {
  const uint64_t end = SDL_GetTicks64() + (ms > 0 ? static_cast<uint64_t>(std::min(ms, 1e9)) : 0);
  for (;;) {
    Poll();
    Show(false, false);
    const uint64_t now = SDL_GetTicks64();
    if (closed_ || now >= end) return;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(end - now, kIdleMs)))) Handle(event);
  }
}

// Goes through SDL's queue, so a scripted key takes the same path as a real one. No release is
// sent, as Handle ignores releases.
void EventLoop::PushKeyEvent(SDL_Keycode key, uint16_t modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = display_.WindowId();
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
  // The text a real key of this kind would also bring.
  if (IsPrintable(key) && modifiers == KMOD_NONE) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = display_.WindowId();
    text.text.text[0] = static_cast<char>(key);
    SDL_PushEvent(&text);
  }
}

// The longest a wait may block: with 120 ms of a hold left it gives 120, after its end 0, and
// without a hold the idle time.
int EventLoop::HoldMs() const {
  if (!holding_) return kIdleMs;
  const uint64_t now = SDL_GetTicks64();
  return now >= holdUntil_ ? 0 : static_cast<int>(std::min<uint64_t>(holdUntil_ - now, kIdleMs));
}

// Runs at most one step. True tells the caller to poll again at once, before anything else; false
// means nothing is due and it may sleep.
bool EventLoop::RunScriptStep() {
  // A script sees the window at the size the program gave it.
  if (nextStep_ >= script_.size() || display_.Settling()) return false;
  if (holding_) {
    int w = 0;
    int h = 0;
    display_.WindowSize(w, h);
    // Only a resize can end its hold early, by the window reaching the size; a wait step sets
    // awaitW_ to 0 and runs its full time.
    const bool sized = awaitW_ > 0 && w == awaitW_ && h == awaitH_;
    if (!sized && SDL_GetTicks64() < holdUntil_) return false;
    holding_ = false;
  }
  const ScriptStep& step = script_[nextStep_++];
  // step.w means something different by kind: a width, a mouse button, a wheel distance or
  // milliseconds.
  switch (step.kind) {
    case ScriptStep::Kind::Text:
      for (const char c : step.text) {
        if (c == '\n') {
          PushKeyEvent(SDLK_RETURN, KMOD_NONE);
          continue;
        }
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.windowID = display_.WindowId();
        text.text.text[0] = c;
        SDL_PushEvent(&text);
      }
      break;
    case ScriptStep::Kind::Key:
      PushKeyEvent(step.key, step.modifiers);
      break;
    case ScriptStep::Kind::Clipboard:
      SDL_SetClipboardText(step.text.c_str());
      break;
    case ScriptStep::Kind::Click: {
      SDL_Event click{};
      click.type = SDL_MOUSEBUTTONDOWN;
      click.button.windowID = display_.WindowId();
      click.button.button = static_cast<Uint8>(step.w);
      click.button.state = SDL_PRESSED;
      click.button.clicks = 1;
      SDL_PushEvent(&click);
      break;
    }
    case ScriptStep::Kind::Wheel: {
      SDL_Event wheel{};
      wheel.type = SDL_MOUSEWHEEL;
      wheel.wheel.windowID = display_.WindowId();
      wheel.wheel.y = step.w;
      wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      SDL_PushEvent(&wheel);
      break;
    }
    case ScriptStep::Kind::Resize:
      // Resize turns off the automatic size, so Settling no longer waits for the window and the
      // hold below has to.
      display_.Resize(step.w, step.h);
      holding_ = true;
      holdUntil_ = SDL_GetTicks64() + kResizeWaitMs;
      awaitW_ = step.w;
      awaitH_ = step.h;
      break;
    case ScriptStep::Kind::Wait:
      holding_ = true;
      holdUntil_ = SDL_GetTicks64() + static_cast<uint64_t>(step.w);
      // Clears the size left by an earlier resize, which would otherwise end this wait at once.
      awaitW_ = awaitH_ = 0;
      break;
    case ScriptStep::Kind::Capture:
      if (!display_.Capture(screen_, step.text))
        std::cerr << "yarnspin: cannot write the window capture " << step.text << '\n';
      break;
    case ScriptStep::Kind::Title:
      if (!(std::ofstream(step.text) << display_.Title() << '\n'))
        std::cerr << "yarnspin: cannot write the window title " << step.text << '\n';
      break;
    // Sent as the player's close, not as SDL_QUIT, so it can bring up the quit question.
    case ScriptStep::Kind::Close: {
      SDL_Event close{};
      close.type = SDL_WINDOWEVENT;
      close.window.windowID = display_.WindowId();
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&close);
      break;
    }
  }
  return true;
}

}  // namespace yarn::window
