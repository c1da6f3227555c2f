// Placeholder until this module is written.
#include "engine/scan.h"
#include "play/interpreter.h"

namespace yarn {
void ActionScan(Interpreter&) {}
int16_t NextValue(Interpreter&) { return 0; }
void FetchArgument(Interpreter&) {}
void IgnoreRestOfInput(Interpreter& in) { in.parser.PendingCommandStart = 0; }
}  // namespace yarn
