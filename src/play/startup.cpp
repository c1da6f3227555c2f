// Placeholder until this module is written.
#include "play/startup.h"
#include "play/interpreter.h"

namespace yarn {
void StartUp(Interpreter&) {}
void ChangeDirectory(Interpreter& in, std::string_view path) { in.files.ChangeDirectory(path); }
}  // namespace yarn
