#pragma once
// The action opcode handlers, one function per opcode of the opcode table,
// and the small helpers they share for reading arguments and reaching into
// the world's tables. Only the dispatch (handlers.cpp) and the handler files
// (opcodes_items.cpp, opcodes_values.cpp, opcodes_control.cpp) include this.
//
// Every handler reads exactly the arguments its table row gives, in their
// order. A number that names an item, flag, variable, room or table cell
// outside its table stops the program with an engine error rather than
// reaching outside the table; a room number used as a location is not such a
// reference and is stored as written.
#include <cstdint>
#include <string_view>

#include "core/scan_state.h"
#include "engine/opcode_table.h"
#include "engine/reading.h"
#include "engine/references.h"

namespace yarn {
struct Interpreter;

#define YARN_X(num, Name, src, kinds, roles, effects, what) Continue Op##Name(Interpreter& in);
YARN_ACTION_OPCODES(YARN_X)
#undef YARN_X

// Reads the next argument and returns the form its kind uses.
// A number, room, code or function.
inline int16_t FetchValue(Interpreter& in) {
  ReadArgument(in);
  return in.scan.ArgValue;
}
// An item number, checked against the item table.
inline int16_t FetchItem(Interpreter& in) {
  ReadArgument(in);
  const int16_t item = in.scan.ArgItem;
  ItemLocationAt(in, item);  // refuses an item outside the table
  return item;
}
// The variable the argument names.
inline int16_t& FetchVar(Interpreter& in) {
  return VarAt(in, FetchValue(in));
}
// The flag the argument names.
inline int16_t& FetchFlag(Interpreter& in) {
  return FlagAt(in, FetchValue(in));
}

// Puts the number text of `value` in MessageOut and prints it.
void PrintNumber(Interpreter& in, int16_t value);

}  // namespace yarn
