// Placeholder until this module is written.
#include "play/turn_loop.h"
#include "play/interpreter.h"
#include "play/transfer.h"

namespace yarn {
void BeginPlay(Interpreter&) { EndProgram(0); }
void CommandPrompt(Interpreter&) {}
void AutomaticPass(Interpreter&) {}
}  // namespace yarn
