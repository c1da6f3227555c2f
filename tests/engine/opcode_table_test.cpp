// Tests of the opcode and condition tables as the scan and the tools use them.
#include "engine/opcode_table.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(FindOpcode(110)->args, "Fn");
  EXPECT_EQ(FindCondition(26)->groups, "ii");
  EXPECT_EQ(FindControlByName("partial_words"), CTL_PARTIAL_WORDS);
}

}  // namespace yarn
