#pragma once
#include <string_view>

namespace yarn {
struct Interpreter;
// Stops the program with one line naming the entry being run, its position in
// the table and the opcode, for a reference outside its table or a malformed
// entry.
[[noreturn]] void EngineError(Interpreter& in, std::string_view what);
}  // namespace yarn
