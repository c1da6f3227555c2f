#pragma once
namespace yarn {
struct Interpreter;
// Evaluates the condition list after TablePos. On success TablePos is on the
// list's last element; on failure FLAG_ENTRY_FAILED is set.
bool EvaluateConditions(Interpreter& in);
}  // namespace yarn
