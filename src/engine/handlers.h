#pragma once
#include "core/scan_state.h"

namespace yarn {
struct Interpreter;
// Runs the handler of action opcode 52..127, which reads its own arguments
// with FetchArgument; returns where the scan continues.
Continue RunHandler(Interpreter& in, int opcode);
}  // namespace yarn
