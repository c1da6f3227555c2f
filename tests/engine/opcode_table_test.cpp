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

// The rows' shapes are static_asserts; what stays to test is that the names
// find their entry.
TEST(OpcodeTable, ConditionAndControlNamesFindThemselves) {
  for (int op = 0; op < 32; ++op) {
    const ConditionInfo* info = FindCondition(op);
    ASSERT_NE(info, nullptr) << op;
    EXPECT_EQ(info->opcode, op);
    EXPECT_EQ(FindConditionByName(info->name), info) << info->name;
  }
  EXPECT_EQ(FindCondition(32), nullptr);
  for (int code = 0; code <= 10; ++code) EXPECT_EQ(FindControlByName(ControlName(code)), code) << code;
  EXPECT_EQ(FindControlByName("no_such_code"), -1);
}

}  // namespace yarn
