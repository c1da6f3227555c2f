#pragma once

namespace yarn {
struct Interpreter;

// Start-up, loading and play until the program ends. Returns the exit
// status; a fatal error leaves its message in the Interpreter's FatalMessage.
int Run(Interpreter& in);
}  // namespace yarn
