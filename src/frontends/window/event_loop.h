#pragma once
// The window's side of the synchronous core: whenever the core asks for a
// key, waits or pauses, the loop handles the window's events (keys into a
// small type-ahead queue, resizing, Alt+Enter full screen, F12 picture shape,
// closing), shows the emulated screen when it changed, and takes the steps of
// a key script while it would otherwise wait. Once the window is closed no
// key comes any more: the waiting call returns at once and says so.
//
// Beyond the game's own keys the loop takes the window's: Ctrl-C and Ctrl-Q
// end the program (like closing the window, asking first when play since the
// last save would be lost), PageUp, PageDown and the mouse wheel read back
// through the earlier text, F1 shows the help page, F2 and Ctrl-Z undo, F3
// restores, F8 mutes the beep, Ctrl-V and the middle button paste, and a
// click continues a key wait.
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/line_editor.h"
#include "frontends/scrollback.h"
#include "frontends/window/script_keys.h"

namespace yarn {
class Screen;
struct Interpreter;
}  // namespace yarn

namespace yarn::window {

class Display;

// A key taken from the window: one for the line editor, or one that only
// counts as pressed (function keys, Escape, Ctrl with a letter, ...).
struct Key {
  bool editing = false;
  EditKey edit = EditKey::Character;
  char c = 0;         // the printable character of EditKey::Character
  bool undo = false;  // the undo key
  // A key that types a command of the player's (help, restore) and enters it.
  std::string_view command = {};
  bool escape = false;  // Escape: empties the line, or enters an empty one
};

// What a wait is for, which decides its cursor or cue.
enum class Waiting { Line, Key };

class EventLoop {
 public:
  // `muted`: no beep until the mute key turns it on.
  EventLoop(Screen& screen, Display& display, std::vector<ScriptStep> script, bool muted);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // The game, to know whether ending would lose unsaved play.
  void Attach(const Interpreter& game) { game_ = &game; }
  bool Muted() const { return muted_; }
  // A notice of the program on row 25 (or, `atTop`, from row 1) until the
  // next key.
  void ShowNotice(std::string_view text, bool atTop = false) {
    ownNotice_.assign(text);
    notice_ = ownNotice_;
    noticeAtTop_ = atTop;
    Show(false, false);
  }

  // Asks `question` on row 25 until it is answered Y or N (Escape is N);
  // true for yes, and true when the window is closed meanwhile.
  bool Confirm(std::string_view question);

  // Waits for the next key and takes it into `key`, showing meanwhile a
  // blinking cursor at the screen's cursor for a line, a cue for a key wait.
  // False once the window has been closed.
  bool NextKey(Waiting waiting, Key& key);
  // Handles what has come in without waiting; true when a key is queued or
  // the window has been closed (so that the next wait reports it at once).
  bool KeyWaiting();
  // True once the window has been closed.
  bool Closed() const { return closed_; }
  // Handles events, showing the screen, until `ms` milliseconds have passed
  // or the window is closed.
  void Sleep(double ms);

 private:
  // Room for a whole scripted line typed at once.
  static constexpr size_t kQueueSize = 512;

  void Poll();
  void Handle(const SDL_Event& event);
  void HandleKeyDown(const SDL_Keysym& key);
  void HandleText(const char* text);
  void HandleMouse(const SDL_Event& event);
  // The player asked to end: at once, or after the question.
  void RequestQuit();
  // The answer to the question, from a key's character; false for none.
  bool Answer(char c);
  void Read(int lines);
  // Types the first line of `text` (printable ASCII only).
  void Paste(const char* text);
  void Push(Key key);
  bool CursorPhase(uint32_t now, int& msToChange) const;
  void Show(bool cursor, bool cue);
  // Takes the next script step; false when there is none to take now.
  bool RunScriptStep();
  // How long a held-back script waits at most before it looks again.
  int HoldMs() const;
  void PushKeyEvent(SDL_Keycode key, uint16_t modifiers);

  Screen& screen_;
  Display& display_;
  std::array<Key, kQueueSize> queue_{};
  size_t head_ = 0;
  size_t count_ = 0;
  uint32_t blinkStart_ = 0;
  bool closed_ = false;
  bool asking_ = false;  // the question before ending is shown
  // A question of the game's (Confirm) rather than the one before ending.
  std::string_view question_;
  bool answeredYes_ = false;
  bool swallowText_ = false;  // the text of a key the loop used itself
  bool muted_ = false;
  std::string_view notice_;  // shown until the next key
  std::string ownNotice_;    // the text of a notice given by ShowNotice
  bool noticeAtTop_ = false;
  const Interpreter* game_ = nullptr;
  Scrollback scrollback_;
  ScrollbackReader reader_;

  std::vector<ScriptStep> script_;
  size_t nextStep_ = 0;
  // A scripted wait holds the next steps back until its time; a scripted
  // resize until the window has its size (or, at the latest, that time).
  bool holding_ = false;
  uint64_t holdUntil_ = 0;
  int awaitW_ = 0;
  int awaitH_ = 0;
};

}  // namespace yarn::window
