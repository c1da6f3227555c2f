#pragma once
// The transfers that never return to their caller: playing the adventure
// again, ending the program, and a fatal error. Each is thrown from where it
// happens and caught in exactly one place, Interpreter::Run.
#include <string>

namespace yarn {

struct Transfer {
  // Resume: the turn in progress was undone; play goes on at the prompt.
  enum class Kind { PlayAgain, EndProgram, Fatal, Resume };
  Kind kind;
  int status = 0;       // exit status for EndProgram and Fatal
  std::string message;  // the one line a fatal error prints on standard error
};

[[noreturn]] inline void PlayAgain() {
  throw Transfer{Transfer::Kind::PlayAgain, 0, {}};
}
[[noreturn]] inline void ResumePlay() {
  throw Transfer{Transfer::Kind::Resume, 0, {}};
}
[[noreturn]] inline void EndProgram(int status = 0) {
  throw Transfer{Transfer::Kind::EndProgram, status, {}};
}
[[noreturn]] inline void FatalError(std::string message) {
  throw Transfer{Transfer::Kind::Fatal, 1, std::move(message)};
}

}  // namespace yarn
