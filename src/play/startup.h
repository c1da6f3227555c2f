#pragma once
#include <string_view>

namespace yarn {
struct Interpreter;

// The development marker: while a file of this name is in the starting
// directory, start-up asks for the adventure number and the directories.
// Only its presence matters; the contents are never looked at.
inline constexpr std::string_view kDevelopmentMarkerFile = "YARNSPIN.DEV";

// The start-up dialogue: marker file, banner, columns question, in
// development mode the adventure number and directories, the screen mode and
// in graphics mode the title picture. The caller then loads the adventure.
void StartUp(Interpreter& in);
}  // namespace yarn
