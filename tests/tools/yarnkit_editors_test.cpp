// The editors' syntax files know every action and condition of the opcode
// tables, so that a new opcode that is not highlighted fails here.
#include <gtest/gtest.h>

#include <regex>

#include "engine/opcode_table.h"
#include "yarnkit/kit_files.h"

namespace yarnkit::test {
namespace {

TEST(YarnkitEditors, SyntaxFilesNameEveryActionAndCondition) {
  std::string grammar, vim;
  ASSERT_TRUE(ReadWholeFile(YARN_SOURCE_DIR "/data/editors/yarn.tmLanguage.json", grammar));
  ASSERT_TRUE(ReadWholeFile(YARN_SOURCE_DIR "/data/editors/vim/syntax/yarn.vim", vim));
  std::vector<std::string> names;
  for (int op = yarn::kFirstActionOpcode; op <= yarn::kLastActionOpcode; ++op)
    if (const yarn::OpcodeInfo* info = yarn::FindOpcode(op)) names.emplace_back(info->name);
  for (int op = 0; op < 32; ++op)
    if (const yarn::ConditionInfo* info = yarn::FindCondition(op)) names.emplace_back(info->name);
  ASSERT_GT(names.size(), 100u);
  for (const std::string& name : names) {
    // A whole alternative of the grammar's patterns, a whole word of Vim's keyword lists.
    EXPECT_TRUE(std::regex_search(grammar, std::regex("[(|]" + name + "[|)]"))) << name << " in the grammar";
    EXPECT_TRUE(std::regex_search(vim, std::regex("syntax keyword yarn\\w+ .*\\b" + name + "( |\\n)")))
        << name << " in the Vim syntax";
  }
}

}  // namespace
}  // namespace yarnkit::test
