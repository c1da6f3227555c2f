// Placeholder until this module is written.
#include "world/loader.h"
#include "play/interpreter.h"

namespace yarn {
bool ParseDatabase(std::string_view, World&, std::string&) { return false; }
void LoadAdventure(Interpreter&) {}
}  // namespace yarn
