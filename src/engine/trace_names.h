#pragma once
// The debug trace's words for conditions and actions when the database has a
// source map beside it: the source's names ("carried lantern", "set_flag
// lit") in place of the opcode numbers, which the trace keeps without a map.
#include <string>

#include "engine/opcode_table.h"

namespace yarn {
struct Interpreter;

struct ConditionGroup;

// Appends " NAME ARG [ARG]" for the condition of `group`, just read; a second
// group's argument follows the scan's position (read without moving it).
void AppendConditionName(std::string& out, const Interpreter& in, const ConditionGroup& group);
// Appends " NAME ARG..." for action `opcode`, whose arguments follow the
// scan's position in the table (read without moving it; a cut-off argument
// is left out, for the handler to refuse).
void AppendActionName(std::string& out, const Interpreter& in, int opcode);

}  // namespace yarn
