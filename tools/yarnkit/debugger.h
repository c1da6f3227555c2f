#pragma once
// yarnkit debug: plays a game in the terminal as the plain front-end does,
// with commands for the author that begin with "@" and are never seen by the
// game (no word of a game begins with "@"): where the player is, the flags
// and variables listed or set, the player moved, an item given or placed, the
// debug trace for the next command, undo, and a test's commands played up to
// one of them. Each works on the interpreter's own state, between turns.
#include <iosfwd>
#include <string>
#include <vector>

#include "yarnkit/transcript.h"

namespace yarn {
struct Interpreter;
}

namespace yarnkit {

// The author's commands on a running interpreter. `Run` answers one command
// (the text after "@") with the lines to show; when the command hands lines
// to the game (undo, a test's commands) they are queued in `Pending`.
class Debugger {
 public:
  explicit Debugger(std::vector<Transcript> tests) : tests_(std::move(tests)) {}
  void Attach(yarn::Interpreter& in) { in_ = &in; }
  std::vector<std::string> Run(const std::string& command);
  // The lines that go to the game before the author is asked again.
  std::vector<std::string>& Pending() { return pending_; }
  // Called before each line is read: a trace asked for one command ends.
  void BeforeRead();
  // Called when a line goes to the game.
  void LineToGame();

 private:
  std::vector<std::string> Where();
  std::vector<std::string> Values(bool flags, const std::vector<std::string>& args);
  std::vector<std::string> Move(const std::vector<std::string>& args);
  std::vector<std::string> Place(const std::vector<std::string>& args, bool give);
  std::vector<std::string> Trace(const std::vector<std::string>& args);
  std::vector<std::string> Tests();
  std::vector<std::string> RunTest(const std::vector<std::string>& args);
  // A room, item, flag or variable by its name in the source map (or the
  // interpreter's own name) or its number; -1 with `error` when there is none.
  int Resolve(const std::string& kind, const std::string& word, std::string& error) const;
  std::string NameOf(const std::string& kind, int number) const;
  std::string RoomText(int room) const;

  yarn::Interpreter* in_ = nullptr;
  std::vector<Transcript> tests_;
  std::vector<std::string> pending_;
  bool traceNext_ = false;    // trace the next line only
  bool tracing_ = false;      // the next line is being traced
  bool traceAlways_ = false;  // @trace on
  int savedDebugLevel_ = 0;
};

// Plays the game in `game` (its folder or database file) reading the
// player's lines from `in` and writing the screen's tape to `out`; `tests`
// are transcript files or .yarn sources whose tests @run plays. The exit
// status, or 2 with `error` when the game cannot be played. With
// `terminalEchoes` the terminal shows what is typed and the tape does not.
int RunDebugger(const std::string& game, const std::vector<std::string>& tests, int columns, std::istream& in,
                std::ostream& out, bool terminalEchoes, std::string& error);

}  // namespace yarnkit
