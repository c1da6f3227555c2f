#pragma once
// Checked access to the world's tables by number, shared by the action
// handlers, the conditions and the special functions. A number outside its
// table stops the program with an engine error that names the kind of
// reference and the number, rather than reaching outside the table.
#include <cstdint>
#include <string_view>

#include "core/interpreter.h"

namespace yarn {

// Stops the program: "<kind> <number> is outside its table".
[[noreturn]] void RefuseReference(Interpreter& in, std::string_view kind, int number);

// `kind` names the reference in the error ("condition item" in a condition).
// The checks are done in place; only a refusal leaves.
inline int16_t& VarAt(Interpreter& in, int number, std::string_view kind = "variable") {
  if (!World::ValidVar(number)) RefuseReference(in, kind, number);
  return in.Var(number);
}
inline int16_t& FlagAt(Interpreter& in, int number, std::string_view kind = "flag") {
  if (!World::ValidFlag(number)) RefuseReference(in, kind, number);
  return in.Flag(number);
}
inline int16_t& ItemLocationAt(Interpreter& in, int item, std::string_view kind = "item") {
  if (!in.world.ValidItem(item)) RefuseReference(in, kind, item);
  return in.world.state.ItemLocation[static_cast<size_t>(item)];
}
inline int16_t& ItemFlagsAt(Interpreter& in, int item, std::string_view kind = "item") {
  if (!in.world.ValidItem(item)) RefuseReference(in, kind, item);
  return in.world.state.ItemFlags[static_cast<size_t>(item)];
}
inline int16_t& RoomCellAt(Interpreter& in, int room, int column, std::string_view kind = "room") {
  if (!in.world.ValidRoom(room)) RefuseReference(in, kind, room);
  if (column < 0 || column >= kRoomColumns) RefuseReference(in, "room table column", column);
  return in.world.state.RoomTable[static_cast<size_t>(room)][static_cast<size_t>(column)];
}
// The whole noun entry.
std::string_view NounEntryAt(Interpreter& in, int noun, std::string_view kind = "noun");

}  // namespace yarn
