// Placeholder until this module is written.
#include "engine/handlers.h"
#include "play/interpreter.h"

namespace yarn {
Continue RunHandler(Interpreter&, int) { return Continue::EndOfAction; }
}  // namespace yarn
