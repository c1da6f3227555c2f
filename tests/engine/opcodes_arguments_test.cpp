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
    for (ArgKind kind : info->args) args.push_back(kind == ArgKind::Function ? 0 : 1);
    try {
      rig.Run(op, args);
    } catch (const Transfer& t) {
      ADD_FAILURE() << "opcode " << op << ": " << t.message;
      continue;
    }
    EXPECT_EQ(rig->scan.TablePos, static_cast<int>(args.size())) << "opcode " << op << " " << info->name;
  }
}

// The roles of the table's rows are what yarnkit check and xref read: every
// variable, flag or item location a handler changes must be an argument the
// row says it writes.
TEST(OpcodeArguments, EveryArgumentAHandlerChangesIsWrittenInItsRow) {
  for (int op = 52; op <= 127; ++op) {
    if (op == OP_GameOver || op == OP_SaveGame) continue;
    const OpcodeInfo* info = FindOpcode(op);
    test::OpcodeRig rig;
    rig.Var(VAR_LIMBO_ROOM) = 1;
    // Distinct values that every handler accepts: variable 20 + i holds a
    // room number, a table column or a divisor; flags alternate; item 1 + i
    // lies in room 1 + i.
    for (int i = 0; i < 3; ++i) {
      rig.Var(20 + i) = static_cast<int16_t>(3 + 2 * i);
      rig.Flag(20 + i) = static_cast<int16_t>(i % 2 == 0 ? 0 : -1);
      rig.Location(1 + i) = static_cast<int16_t>(1 + i);
    }
    std::vector<int> args;
    for (size_t i = 0; i < info->args.size(); ++i) {
      const ArgKind kind = info->args[i];
      const int n = static_cast<int>(i);
      args.push_back(kind == ArgKind::Function                       ? 0
                     : kind == ArgKind::Var || kind == ArgKind::Flag ? 20 + n
                     : kind == ArgKind::Item                         ? 1 + n
                                                                     : 1);
    }
    std::vector<int16_t> old;
    for (size_t i = 0; i < args.size(); ++i) {
      const int a = args[i];
      const ArgKind kind = info->args[i];
      old.push_back(kind == ArgKind::Var    ? rig.Var(a)
                    : kind == ArgKind::Flag ? rig.Flag(a)
                    : kind == ArgKind::Item ? rig.Location(a)
                                            : 0);
    }
    try {
      rig.Run(op, args);
    } catch (const Transfer& t) {
      ADD_FAILURE() << "opcode " << op << ": " << t.message;
      continue;
    }
    for (size_t i = 0; i < args.size(); ++i) {
      const int a = args[i];
      const ArgKind kind = info->args[i];
      const int16_t now = kind == ArgKind::Var    ? rig.Var(a)
                          : kind == ArgKind::Flag ? rig.Flag(a)
                          : kind == ArgKind::Item ? rig.Location(a)
                                                  : 0;
      if (now != old[i]) {
        EXPECT_TRUE(Writes(info->roles[i])) << info->name << " changes its argument " << i + 1;
      }
    }
  }
}

}  // namespace
}  // namespace yarn
