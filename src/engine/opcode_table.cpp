// Look-ups in the opcode and condition tables, by number and by source name.
#include "engine/opcode_table.h"

#include <array>

namespace yarn {
namespace {

// Expands the header's row lists into three constexpr arrays, with static_asserts checking the
// action and condition rows during compilation. Because those rows are proven to stand in number
// order, a look-up by number is a range check and an index, while a look-up by name walks the
// array. The pointers handed out lead into these static arrays, so callers never free them.
constexpr std::array kOpcodes = {
#define YARN_X(num, Name, src, kinds, roles, effects, what) OpcodeInfo{num, src, kinds, roles, effects, what},
    YARN_ACTION_OPCODES(YARN_X)
#undef YARN_X
};
static_assert(kOpcodes.size() == kActionOpcodeCount, "one row for each action opcode, 52 to 127");

constexpr bool IsActionKind(ArgKind kind) {
  switch (kind) {
    case ArgKind::Item:
    case ArgKind::Word:
    case ArgKind::Var:
    case ArgKind::Flag:
    case ArgKind::Room:
    case ArgKind::Number:
    case ArgKind::Code:
    case ArgKind::Function:
      return true;
    default:
      return false;
  }
}

// Letters casts each character to the enum unchecked, so a mistyped role letter arrives here as a
// value equal to none of the four.
constexpr bool IsRole(ArgRole role) {
  return role == ArgRole::Read || role == ArgRole::Written || role == ArgRole::Both || role == ArgRole::None;
}

// Each row in opcode order, at most three arguments of the action kinds, one
// role for each, and a role exactly for the references.
constexpr bool OpcodeRowsInShape() {
  int n = kFirstActionOpcode;
  for (const OpcodeInfo& info : kOpcodes) {
    // The sizes are compared first so that roles[i] below stays within its column.
    if (info.opcode != n++ || info.args.size() > 3 || info.roles.size() != info.args.size()) return false;
    for (size_t i = 0; i < info.args.size(); ++i) {
      if (!IsActionKind(info.args[i]) || !IsRole(info.roles[i])) return false;
      // For set_var, "nv" with "-w" passes: the number has no role and the variable has one.
      if (IsReference(info.args[i]) != (info.roles[i] != ArgRole::None)) return false;
    }
  }
  return true;
}
static_assert(OpcodeRowsInShape(),
              "each action row: its number in order, a known kind and a role per argument");

constexpr std::array kConditions = {
#define YARN_X(num, NAME, src, kinds) ConditionInfo{num, #NAME, src, kinds},
    YARN_CONDITION_OPCODES(YARN_X)
#undef YARN_X
};
static_assert(kConditions.size() == kConditionOpcodeCount, "a row for every condition opcode");

constexpr bool ConditionRowsInShape() {
  int n = 0;
  for (const ConditionInfo& info : kConditions) {
    if (info.opcode != n++ || info.groups.empty() || info.groups.size() > 2) return false;
    // Conditions may use the action kinds except Function, plus the two kinds IsActionKind leaves
    // out.
    for (ArgKind kind : info.groups)
      if (kind == ArgKind::Function ||
          (!IsActionKind(kind) && kind != ArgKind::ItemFlag && kind != ArgKind::Control))
        return false;
  }
  return true;
}
static_assert(ConditionRowsInShape(),
              "each condition row: its number in order, one or two groups of known kinds");

// Only the name is kept, so a row's position serves as its code: rows must run from 0 in order,
// without gaps.
constexpr std::array kControls = {
#define YARN_X(num, NAME, src) std::string_view{src},
    YARN_CONTROL_CODES(YARN_X)
#undef YARN_X
};

}  // namespace

const OpcodeInfo* FindOpcode(int opcode) {
  if (!IsActionOpcode(opcode)) return nullptr;
  // Opcode 52 is element 0 and opcode 127 is element 75.
  return &kOpcodes[static_cast<size_t>(opcode - kFirstActionOpcode)];
}

const OpcodeInfo* FindOpcodeByName(std::string_view name) {
  for (const OpcodeInfo& info : kOpcodes)
    if (info.name == name) return &info;
  return nullptr;
}

const ConditionInfo* FindCondition(int opcode) {
  if (opcode < 0 || opcode >= kConditionOpcodeCount) return nullptr;
  return &kConditions[static_cast<size_t>(opcode)];
}

const ConditionInfo* FindConditionByName(std::string_view name) {
  for (const ConditionInfo& info : kConditions)
    if (info.name == name) return &info;
  return nullptr;
}

std::string_view ControlName(int code) {
  if (code < 0 || code >= static_cast<int>(kControls.size())) return {};
  return kControls[static_cast<size_t>(code)];
}

// The match is exact, case included, and the index found is the code: "xor" gives 2.
int FindControlByName(std::string_view name) {
  for (size_t i = 0; i < kControls.size(); ++i)
    if (kControls[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace yarn
