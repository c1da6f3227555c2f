// Checked access to the world's tables by number: every reference an entry
// makes to an item, flag, variable, room or noun goes through here.
#include "engine/references.h"

#include <string>

#include "core/engine_error.h"
#include "core/interpreter.h"

namespace yarn {

// Turns table numbers into references or views after a range check. The accessors share one
// pattern: a bad number goes to RefuseReference, which builds the message and never returns, so
// the table access below the check is reached only with a valid number. Callers can therefore
// write through the returned reference directly.
void RefuseReference(Interpreter& in, std::string_view kind, int number) {
  std::string what(kind);
  what += ' ';
  what += std::to_string(number);
  what += " is outside its table";
  EngineError(in, what);
}

int16_t& VarAt(Interpreter& in, int number, std::string_view kind) {
  if (!World::ValidVar(number)) RefuseReference(in, kind, number);
  return in.Var(number);
}

int16_t& FlagAt(Interpreter& in, int number, std::string_view kind) {
  if (!World::ValidFlag(number)) RefuseReference(in, kind, number);
  return in.Flag(number);
}

int16_t& ItemLocationAt(Interpreter& in, int item, std::string_view kind) {
  if (!in.world.ValidItem(item)) RefuseReference(in, kind, item);
  return in.world.state.ItemLocation[static_cast<size_t>(item)];
}

int16_t& ItemFlagsAt(Interpreter& in, int item, std::string_view kind) {
  if (!in.world.ValidItem(item)) RefuseReference(in, kind, item);
  return in.world.state.ItemFlags[static_cast<size_t>(item)];
}

// The room is checked first, so when both numbers are bad the error names the room.
int16_t& RoomCellAt(Interpreter& in, int room, int column, std::string_view kind) {
  if (!in.world.ValidRoom(room)) RefuseReference(in, kind, room);
  // Columns run from 0 to kRoomColumns - 1. `kind` describes the room only, so a column of -1 is
  // reported as "room table column -1".
  if (column < 0 || column >= kRoomColumns) RefuseReference(in, "room table column", column);
  return in.world.state.RoomTable[static_cast<size_t>(room)][static_cast<size_t>(column)];
}

std::string_view NounEntryAt(Interpreter& in, int noun, std::string_view kind) {
  if (!in.world.ValidNoun(noun)) RefuseReference(in, kind, noun);
  // Returns a view, so the text must not be kept beyond the life of the noun table.
  return in.world.db.NounWords[static_cast<size_t>(noun)];
}

}  // namespace yarn
