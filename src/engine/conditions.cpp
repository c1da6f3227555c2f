// Placeholder until this module is written.
#include "engine/conditions.h"
#include "play/interpreter.h"

namespace yarn {
bool EvaluateConditions(Interpreter&) { return true; }
}  // namespace yarn
