// Tests of the opcode and condition tables as the scan and the tools use them.
#include "engine/opcode_table.h"

#include <gtest/gtest.h>

#include <string_view>

namespace yarn {

TEST(OpcodeTable, EveryOpcodeHasAUniqueNameAndFindsItself) {
  for (int op = 52; op <= 127; ++op) {
    const OpcodeInfo* info = FindOpcode(op);
    ASSERT_NE(info, nullptr) << op;
    EXPECT_EQ(info->opcode, op);
    EXPECT_EQ(FindOpcodeByName(info->name), info) << info->name;
  }
  EXPECT_EQ(FindOpcode(51), nullptr);
  EXPECT_EQ(FindOpcode(128), nullptr);
  EXPECT_EQ(FindOpcodeByName("no_such_opcode"), nullptr);
}

// What the scan and the tools rely on: argument kinds from the documented
// letters, one or two groups per condition, and names that find their entry.
TEST(OpcodeTable, KindsAndNamesAreThoseTheReadersKnow) {
  for (int op = 52; op <= 127; ++op)
    for (char kind : FindOpcode(op)->args)
      EXPECT_NE(std::string_view("iwvfrncF").find(kind), std::string_view::npos) << op << " " << kind;
  for (int op = 0; op < 32; ++op) {
    const ConditionInfo* info = FindCondition(op);
    ASSERT_NE(info, nullptr) << op;
    EXPECT_EQ(info->opcode, op);
    EXPECT_TRUE(info->groups.size() == 1 || info->groups.size() == 2) << op;
    for (char kind : info->groups)
      EXPECT_NE(std::string_view("iwgvrnck").find(kind), std::string_view::npos) << op << " " << kind;
    EXPECT_EQ(FindConditionByName(info->name), info) << info->name;
  }
  EXPECT_EQ(FindCondition(32), nullptr);
  for (int code = 0; code <= 10; ++code) EXPECT_EQ(FindControlByName(ControlName(code)), code) << code;
  EXPECT_EQ(FindControlByName("no_such_code"), -1);
}

}  // namespace yarn
