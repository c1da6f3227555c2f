#pragma once
#include <string_view>

namespace yarn {
struct Interpreter;

// The start-up dialogue: marker file, banner, columns question, in
// development mode the adventure number and directories, the screen mode and
// in graphics mode the title picture. The caller then loads the adventure.
void StartUp(Interpreter& in);
}  // namespace yarn
