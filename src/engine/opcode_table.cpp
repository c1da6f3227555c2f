// Look-ups in the opcode and condition tables, by number and by source name.
#include "engine/opcode_table.h"

#include <array>

namespace yarn {
namespace {

constexpr std::array kOpcodes = {
#define YARN_X(num, Name, src, args, what) OpcodeInfo{num, src, args, what},
    YARN_ACTION_OPCODES(YARN_X)
#undef YARN_X
};
// Only the number of rows is checked; their order is a rule to keep by hand, since FindOpcode and
// the handler dispatch both go by position.
static_assert(kOpcodes.size() == kActionOpcodeCount, "one row for each action opcode, 52 to 127");

constexpr std::array kConditions = {
#define YARN_X(num, NAME, src, kinds) ConditionInfo{num, #NAME, src, kinds},
    YARN_CONDITION_OPCODES(YARN_X)
#undef YARN_X
};
static_assert(kConditions.size() == 32, "32 condition opcodes");

// Only the names are kept: a code is its position here, so the rows must run from 0 without gaps.
constexpr std::array kControls = {
#define YARN_X(num, NAME, src) std::string_view{src},
    YARN_CONTROL_CODES(YARN_X)
#undef YARN_X
};

}  // namespace

const OpcodeInfo* FindOpcode(int opcode) {
  if (!IsActionOpcode(opcode)) return nullptr;
  // The index is the number less 52, so opcode 110 reads row 58.
  return &kOpcodes[static_cast<size_t>(opcode - kFirstActionOpcode)];
}

const OpcodeInfo* FindOpcodeByName(std::string_view name) {
  for (const OpcodeInfo& info : kOpcodes)
    if (info.name == name) return &info;
  return nullptr;
}

const ConditionInfo* FindCondition(int opcode) {
  if (opcode < 0 || opcode > 31) return nullptr;
  return &kConditions[static_cast<size_t>(opcode)];
}

// Compares the source name, not the constant: "carried" finds condition 1, "COND_CARRIED" gives
// nullptr.
const ConditionInfo* FindConditionByName(std::string_view name) {
  for (const ConditionInfo& info : kConditions)
    if (info.name == name) return &info;
  return nullptr;
}

std::string_view ControlName(int code) {
  if (code < 0 || code >= static_cast<int>(kControls.size())) return {};
  return kControls[static_cast<size_t>(code)];
}

int FindControlByName(std::string_view name) {
  // The position found is the code itself: "not_all" stands at 4 and gives 4.
  for (size_t i = 0; i < kControls.size(); ++i)
    if (kControls[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace yarn
