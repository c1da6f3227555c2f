// The window's event loop: SDL events into keys, the screen shown while the
// core waits, and the steps of a key script.
#include "frontends/window/event_loop.h"

#include <algorithm>
#include <iostream>

#include "frontends/window/display.h"
#include "platform/screen.h"

namespace yarn::window {
namespace {

// The cursor blinks about twice a second, as the old adapter's did.
constexpr int kBlinkMs = 266;
// Without a cursor to blink the loop still looks up now and then.
constexpr int kIdleMs = 500;
constexpr uint64_t kResizeWaitMs = 3000;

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

bool IsPrintable(SDL_Keycode key) {
  return key >= ' ' && key < 127;
}

}  // namespace

EventLoop::EventLoop(Screen& screen, Display& display, std::vector<ScriptStep> script)
    : screen_(screen), display_(display), blinkStart_(SDL_GetTicks()), script_(std::move(script)) {
  SDL_StartTextInput();
}

void EventLoop::Push(Key key) {
  if (count_ == kQueueSize) return;  // a full type-ahead buffer drops the key
  queue_[(head_ + count_) % kQueueSize] = key;
  ++count_;
}

void EventLoop::Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void EventLoop::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      display_.Invalidate();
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

void EventLoop::HandleKeyDown(const SDL_Keysym& key) {
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const auto edit = [this](EditKey k) { Push({true, k, 0}); };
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
  if (IsModifier(key.sym)) return;
  // A printable key brings its character in the text event that follows.
  if (IsPrintable(key.sym) && !ctrl) return;
  Push({});
}

void EventLoop::HandleText(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= ' ' && byte < 127)
      Push({true, EditKey::Character, *p});
    else if ((byte & 0xC0) != 0x80)
      Push({});  // a character beyond ASCII is a key, but no text
  }
}

bool EventLoop::CursorPhase(uint32_t now, int& msToChange) const {
  const uint32_t elapsed = now - blinkStart_;
  msToChange = kBlinkMs - static_cast<int>(elapsed % kBlinkMs);
  return (elapsed / kBlinkMs) % 2 == 0;
}

bool EventLoop::NextKey(bool cursor, Key& key) {
  for (;;) {
    Poll();
    if (closed_) return false;
    if (count_ > 0) {
      key = queue_[head_];
      head_ = (head_ + 1) % kQueueSize;
      --count_;
      // The cursor stays on while the player types.
      blinkStart_ = SDL_GetTicks();
      return true;
    }
    int wait = kIdleMs;
    const bool on = cursor && CursorPhase(SDL_GetTicks(), wait);
    display_.Show(screen_, on);
    if (RunScriptStep()) continue;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::min(wait, HoldMs()))) Handle(event);
  }
}

bool EventLoop::KeyWaiting() {
  Poll();
  display_.Show(screen_, false);
  return closed_ || count_ > 0;
}

void EventLoop::Sleep(double ms) {
  const uint64_t end = SDL_GetTicks64() + (ms > 0 ? static_cast<uint64_t>(std::min(ms, 1e9)) : 0);
  for (;;) {
    Poll();
    display_.Show(screen_, false);
    const uint64_t now = SDL_GetTicks64();
    if (closed_ || now >= end) return;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(end - now, kIdleMs)))) Handle(event);
  }
}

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

int EventLoop::HoldMs() const {
  if (!holding_) return kIdleMs;
  const uint64_t now = SDL_GetTicks64();
  return now >= holdUntil_ ? 0 : static_cast<int>(std::min<uint64_t>(holdUntil_ - now, kIdleMs));
}

bool EventLoop::RunScriptStep() {
  if (nextStep_ >= script_.size()) return false;
  if (holding_) {
    int w = 0;
    int h = 0;
    display_.WindowSize(w, h);
    const bool sized = awaitW_ > 0 && w == awaitW_ && h == awaitH_;
    if (!sized && SDL_GetTicks64() < holdUntil_) return false;
    holding_ = false;
  }
  const ScriptStep& step = script_[nextStep_++];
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
    case ScriptStep::Kind::Resize:
      display_.Resize(step.w, step.h);
      holding_ = true;
      holdUntil_ = SDL_GetTicks64() + kResizeWaitMs;
      awaitW_ = step.w;
      awaitH_ = step.h;
      break;
    case ScriptStep::Kind::Wait:
      holding_ = true;
      holdUntil_ = SDL_GetTicks64() + static_cast<uint64_t>(step.w);
      awaitW_ = awaitH_ = 0;
      break;
    case ScriptStep::Kind::Capture:
      if (!display_.Capture(screen_, step.text))
        std::cerr << "yarnspin: cannot write the window capture " << step.text << '\n';
      break;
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
