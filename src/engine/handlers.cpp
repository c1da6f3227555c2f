// Dispatch of the action opcodes 52..127 to their handlers, and the checked
// access to the world's tables that the handlers share.
#include "engine/handlers.h"

#include <array>
#include <string>

#include "core/engine_error.h"
#include "core/interpreter.h"
#include "engine/opcodes.h"
#include "engine/scan.h"
#include "text/output.h"
#include "util/int16.h"

namespace yarn {
namespace {

using Handler = Continue (*)(Interpreter&);

// Filled once from the opcode table, in opcode order from 52.
constexpr std::array<Handler, 76> kHandlers = {
#define YARN_X(num, Name, src, args, what) &Op##Name,
    YARN_ACTION_OPCODES(YARN_X)
#undef YARN_X
};

}  // namespace

Continue RunHandler(Interpreter& in, int opcode) {
  if (opcode < 52 || opcode > 127) EngineError(in, "not an action opcode");
  // The opcode is named in any error its handler raises.
  int outer = in.scan.CurrentOpcode;
  in.scan.CurrentOpcode = opcode;
  Continue next = kHandlers[static_cast<size_t>(opcode - 52)](in);
  in.scan.CurrentOpcode = outer;
  return next;
}

void RefuseReference(Interpreter& in, std::string_view kind, int number) {
  std::string what(kind);
  what += ' ';
  what += std::to_string(number);
  what += " is outside its table";
  EngineError(in, what);
}

int16_t& VarAt(Interpreter& in, int number) {
  if (!World::ValidVar(number)) RefuseReference(in, "variable", number);
  return in.Var(number);
}

int16_t& FlagAt(Interpreter& in, int number) {
  if (!World::ValidFlag(number)) RefuseReference(in, "flag", number);
  return in.Flag(number);
}

int16_t& ItemLocationAt(Interpreter& in, int item) {
  if (!in.world.ValidItem(item)) RefuseReference(in, "item", item);
  return in.world.state.ItemLocation[static_cast<size_t>(item)];
}

int16_t& RoomCellAt(Interpreter& in, int room, int column) {
  if (!in.world.ValidRoom(room)) RefuseReference(in, "room", room);
  if (column < 0 || column >= kRoomColumns) RefuseReference(in, "room table column", column);
  return in.world.state.RoomTable[static_cast<size_t>(room)][static_cast<size_t>(column)];
}

int16_t FetchValue(Interpreter& in) {
  FetchArgument(in);
  return in.scan.ArgValue;
}

int16_t FetchItem(Interpreter& in) {
  FetchArgument(in);
  int16_t item = in.scan.ArgItem;
  if (!in.world.ValidItem(item)) RefuseReference(in, "item", item);
  return item;
}

int16_t& FetchVar(Interpreter& in) {
  return VarAt(in, FetchValue(in));
}

int16_t& FetchFlag(Interpreter& in) {
  return FlagAt(in, FetchValue(in));
}

void PrintNumber(Interpreter& in, int16_t value) {
  in.MessageOut.clear();
  AppendNumberText(in.MessageOut, value);
  PrintMessage(in);
}

}  // namespace yarn
