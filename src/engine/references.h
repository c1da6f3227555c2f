#pragma once
// Checked access to the world's tables by number, shared by the action
// handlers, the conditions and the special functions. A number outside its
// table stops the program with an engine error that names the kind of
// reference and the number, rather than reaching outside the table.
#include <cstdint>
#include <string_view>

namespace yarn {
struct Interpreter;

// Stops the program: "<kind> <number> is outside its table".
[[noreturn]] void RefuseReference(Interpreter& in, std::string_view kind, int number);

// `kind` names the reference in the error ("condition item" in a condition).
int16_t& VarAt(Interpreter& in, int number, std::string_view kind = "variable");
int16_t& FlagAt(Interpreter& in, int number, std::string_view kind = "flag");
int16_t& ItemLocationAt(Interpreter& in, int item, std::string_view kind = "item");
int16_t& ItemFlagsAt(Interpreter& in, int item, std::string_view kind = "item");
int16_t& RoomCellAt(Interpreter& in, int room, int column, std::string_view kind = "room");
// The whole noun entry.
std::string_view NounEntryAt(Interpreter& in, int noun, std::string_view kind = "noun");

}  // namespace yarn
