#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "core/scan_state.h"

namespace yarn {
struct Interpreter;
// Evaluates the condition list after TablePos. On success TablePos is on the
// list's last element; on failure FLAG_ENTRY_FAILED is set.
bool EvaluateConditions(Interpreter& in);
// The same for a list decoded by DecodeConditionList from element
// TablePos + 1: the same verdict, the same position left, the same refusals
// at the same conditions. With the debug trace on, the list is read from the
// table as by EvaluateConditions, which traces it.
bool EvaluateConditions(Interpreter& in, const DecodedCondition* list);
// The same for a decoded list marked kPlainList, with the trace off.
bool EvaluatePlainList(Interpreter& in, const DecodedCondition* list);
// Decodes the condition list that starts at table[first], group by group the
// way EvaluateConditions reads it, onto the end of `out`. False, with `out`
// as it was, when the read runs off the table or the list would take `out`
// beyond `limit` conditions; such a list is left to EvaluateConditions.
bool DecodeConditionList(std::span<const int16_t> table, int first, std::vector<DecodedCondition>& out,
                         size_t limit);
}  // namespace yarn
