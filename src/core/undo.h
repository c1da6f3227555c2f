#pragma once
// Undo: before every typed line the turn loop keeps a copy of everything a
// command can change: the interpreter's TurnState (the world's state, the
// parser and scan state, the pictures, the random generator) and the emulated
// screen. A line that ran a turn makes its copy the newest step of a ring of
// kUndoDepth steps; the undo command puts the newest step back. A slot of the
// ring is made the first time a step is captured into it (no memory is taken
// or written for steps nobody has taken yet); from then on a turn only copies
// into it.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/turn_state.h"
#include "platform/screen.h"
#include "platform/services.h"

namespace yarn {

struct Interpreter;

// The typed form of undo. No word of a game can hold "!" (it is blanked
// before words are looked up), so no vocabulary collides with it. A
// front-end's undo key simply types it.
inline constexpr std::string_view kUndoCommand = "!UNDO";
inline constexpr int kUndoDepth = 32;

struct UndoStep {
  UndoStep(const TurnState& turnState, const Screen& screenState) : turn(turnState), screen(screenState) {}

  TurnState turn;
  Screen screen;
  // The line that was typed from this state (upper case), as long as a line
  // typed can be: its first typedLength characters.
  std::array<char, kMaxInputLine> typed;
  size_t typedLength = 0;
};

class UndoHistory {
 public:
  // Forgets every step (a new game begins). The slots already made are kept
  // for the new game.
  void Clear();
  // Copies the state of `in` before a new line is read. It becomes an undo
  // step only when the line runs a turn.
  void Capture(const Interpreter& in);
  // The line typed from the captured state, kept to name it when undone.
  void NoteTyped(std::string_view line);
  // The captured state becomes the newest step (once per line).
  void Commit();
  // Puts the newest step back into `in` and drops it; false when there is none.
  // `typed` gets the line that is undone.
  bool Undo(Interpreter& in, std::string& typed);
  int Depth() const { return depth_; }
  // How many slots of the ring have been made so far.
  int SlotsMade() const;

 private:
  // kUndoDepth steps and the one being captured; empty until first used.
  std::array<std::unique_ptr<UndoStep>, kUndoDepth + 1> slots_;
  bool playing_ = false;  // play has begun: lines are captured
  int newest_ = 0;        // the slot of the newest step
  int depth_ = 0;         // how many steps can be undone
  bool captured_ = false;
};

}  // namespace yarn
