// Placeholder until this module is written.
#include "engine/scan.h"
#include "play/interpreter.h"

namespace yarn {
void ActionScan(Interpreter&) {}
void IgnoreRestOfInput(Interpreter& in) { in.parser.PendingCommandStart = 0; }
}  // namespace yarn
