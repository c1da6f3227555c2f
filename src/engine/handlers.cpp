// Dispatch of the action opcodes 52..127 to their handlers, and the argument
// readers that the handlers share.
#include "engine/handlers.h"

#include <array>
#include <string>

#include "core/engine_error.h"
#include "core/interpreter.h"
#include "engine/opcodes.h"
#include "engine/references.h"
#include "engine/scan.h"
#include "text/output.h"
#include "util/int16.h"

namespace yarn {
namespace {

using Handler = Continue (*)(Interpreter&);

// Filled once from the opcode table, in opcode order from 52.
constexpr std::array<Handler, kActionOpcodeCount> kHandlers = {
#define YARN_X(num, Name, src, kinds, roles, effects, what) &Op##Name,
    YARN_ACTION_OPCODES(YARN_X)
#undef YARN_X
};

}  // namespace

Continue RunHandler(Interpreter& in, int opcode) {
  if (!IsActionOpcode(opcode)) EngineError(in, "not an action opcode");
  // The opcode is named in any error its handler raises.
  int outer = in.scan.CurrentOpcode;
  in.scan.CurrentOpcode = opcode;
  Continue next = kHandlers[static_cast<size_t>(opcode - kFirstActionOpcode)](in);
  in.scan.CurrentOpcode = outer;
  return next;
}

void PrintNumber(Interpreter& in, int16_t value) {
  in.MessageOut.clear();
  AppendNumberText(in.MessageOut, value);
  PrintMessage(in);
}

}  // namespace yarn
