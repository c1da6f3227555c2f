#pragma once
// Gives the terminal back whatever ends the program. While the front-end waits
// for the player (a key, a line or a pause), Ctrl-C, a hang-up or a
// termination request only asks it to stop: the wait ends as if the input had
// ended, and the program finishes normally, writing its files and restoring
// the terminal through ncurses. Any other time, and for the signals of a crash,
// the handler puts the terminal modes and the screen back itself with
// async-signal-safe calls and lets the signal take its course.
//
// Signal handlers can only reach state through statics, so this file keeps the
// one copy of that state; there is one terminal per process.
#include <string_view>

namespace yarn {

// Saves the terminal modes; call before ncurses starts. Installs the handlers.
void InstallTerminalSignals();
// The control sequences that undo ncurses' screen set-up (leave the alternate
// screen, normal cursor, normal colours), written by the handler on a crash.
void SetTerminalRestoreSequence(std::string_view sequence);
// Puts the earlier handlers back.
void RemoveTerminalSignals();

// While true, an interrupt asks to stop instead of ending the program at once.
void SetWaitingForPlayer(bool waiting);
bool StopRequested();

// Marks the span of a wait for the player.
class PlayerWait {
 public:
  PlayerWait() { SetWaitingForPlayer(true); }
  ~PlayerWait() { SetWaitingForPlayer(false); }
  PlayerWait(const PlayerWait&) = delete;
  PlayerWait& operator=(const PlayerWait&) = delete;
};

}  // namespace yarn
