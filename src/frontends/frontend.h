#pragma once
// A front-end gives the run its keyboard, sound and timer and presents the
// emulated screen. main picks one from a small table by name; one not built
// into the running program is looked for as a program of its own (launch.h).
#include <memory>
#include <string>
#include <string_view>

#include "core/undo.h"
#include "platform/screen.h"
#include "platform/services.h"

namespace yarn {

struct Interpreter;

// What the undo key of the interactive front-ends types: the typed form of
// undo, as a player could type it in any front-end.
inline constexpr std::string_view kUndoTyping = kUndoCommand;

// Whether ending now would lose play (something was played since the game
// was last saved or restored), so that the front-end asks first.
bool PlayedSinceSave(const Interpreter& interpreter);

struct FrontEndOptions {
  double delayUnitMs = kDefaultDelayUnitMs;  // one delay unit of the game's pauses
  // Window: start with the 4:3 picture of the old monitors, not square pixels.
  bool monitorAspect = false;
  // Window: a file of scripted keys fed to its event loop (for tests).
  std::string keyScript;
  // Terminal: draw pictures with the terminal's pixel graphics (sixel or
  // kitty) where it has them, instead of character cells.
  bool pixelPictures = false;
  // The beep before a key wait (--no-beep turns it off); the terminal shows
  // its cue instead and beeps only when --beep (or beep=yes) was given.
  bool beep = true;
  bool beepChosen = false;
  // Terminal and window: the room's name in the title and on a spare row.
  bool status = true;
  // Window: the whole scale to start at; 0 for the largest that fits the display.
  int scale = 0;
  // Window: the game's name, for the window's title.
  std::string title;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual Keyboard& keyboard() = 0;
  virtual Sound& sound() = 0;
  virtual Timer& timer() = 0;
  // The notice rows, questions, title and keys the front-end offers the game
  // (nullptr for none: plain play).
  virtual Panel* panel() { return nullptr; }
  // The game that is about to run, for what the front-end asks of it while
  // it waits for the player (whether play is unsaved).
  virtual void Attach(const Interpreter& interpreter) { (void)interpreter; }
  // The run is over: give the terminal or window back before main reports.
  virtual void Close() {}
  // After Close: a non-zero exit status when the front-end's output could not
  // be written, and the line that says why (empty when nothing is to be said,
  // as for a pipe whose reader has gone).
  virtual int OutputStatus() const { return 0; }
  virtual std::string OutputMessage() const { return {}; }
  // Shows one of the program's notices (a save that failed, and why) where
  // the player sees it, beside the game's screen; false when the front-end has
  // no place for it, and main writes it on standard error instead.
  virtual bool ShowNotice(std::string_view text) {
    (void)text;
    return false;
  }
};

using MakeFrontEnd = std::unique_ptr<FrontEnd> (*)(Screen& screen, const FrontEndOptions& options);
// Why the front-end cannot run here ("the terminal type dumb cannot place the
// cursor"), or an empty text when it can.
using FrontEndUnusable = std::string (*)();

struct FrontEndEntry {
  const char* name;
  bool interactive;           // wants standard input and output to be terminals
  MakeFrontEnd make;          // nullptr when not built into this program
  FrontEndUnusable unusable;  // nullptr when it can always run
};

}  // namespace yarn
