#pragma once
#include <cstdint>

namespace yarn {
struct Interpreter;

// Runs special function `function` of the picture action with its argument
// `x` (a variable number for most functions) and the item `xItem`.
void RunSpecialFunction(Interpreter& in, int16_t function, int16_t x, int16_t xItem);
}  // namespace yarn
