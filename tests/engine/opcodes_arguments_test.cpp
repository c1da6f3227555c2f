// Tests that every action handler reads exactly the arguments of its opcode
// table row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/opcode_table.h"
#include "engine/opcodes_fixture.h"

namespace yarn {
namespace {

// Every handler reads exactly the arguments of its table row: the entry is
// laid out from the table, and reading one element more than it holds is an
// engine error, one less leaves the scan short of the entry's end.
TEST(OpcodeArguments, EveryHandlerReadsExactlyTheArgumentsOfItsTableRow) {
  for (int op = 52; op <= 127; ++op) {
    if (op == OP_GameOver || op == OP_SaveGame) continue;  // they talk to the player
    const OpcodeInfo* info = FindOpcode(op);
    test::OpcodeRig rig;
    rig.Var(VAR_LIMBO_ROOM) = 1;
    std::vector<int> args;
    // Function 0 of opcode 110 does nothing; 1 is a valid item, room, flag,
    // variable, number and code for every other kind.
    for (char kind : info->args) args.push_back(kind == 'F' ? 0 : 1);
    try {
      rig.Run(op, args);
    } catch (const Transfer& t) {
      ADD_FAILURE() << "opcode " << op << ": " << t.message;
      continue;
    }
    EXPECT_EQ(rig->scan.TablePos, static_cast<int>(args.size())) << "opcode " << op << " " << info->name;
  }
}

}  // namespace
}  // namespace yarn
