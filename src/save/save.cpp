// Placeholder until this module is written.
#include "save/save.h"
#include "play/interpreter.h"

namespace yarn {
void SaveGame(Interpreter&) {}
void RestoreDialogue(Interpreter&) {}
}  // namespace yarn
