// Source names for the debug trace: the opcode table's names of conditions
// and actions and the source map's names of their arguments.
#include "engine/trace_names.h"

#include <map>

#include "core/interpreter.h"
#include "engine/encoding.h"
#include "engine/scan.h"
#include "util/int16.h"
#include "world/builtin_names.h"

namespace yarn {

namespace {

void AppendNumber(std::string& out, int value) {
  out += ' ';
  out += std::to_string(value);
}

void AppendNamed(std::string& out, const std::map<int, std::string>& names, int value) {
  if (auto it = names.find(value); it != names.end()) {
    out += ' ';
    out += it->second;
  } else {
    AppendNumber(out, value);
  }
}

// A flag or variable: the source's name, else the interpreter's own name for
// it. Without a source map every argument stays a number, the built-in ones
// too, as the trace has always shown them.
void AppendFlagOrVar(std::string& out, const SourceMap& map, const std::map<int, std::string>& names,
                     BuiltinNames builtins, int value) {
  if (names.count(value) == 0 && !map.empty())
    if (const std::string_view name = BuiltinNameOf(builtins, value); !name.empty()) {
      out += ' ';
      out += name;
      return;
    }
  AppendNamed(out, names, value);
}

// One argument by its kind: the command's items and words as $with, $noun
// and $noun2, references by the source's names, anything else as a number.
void AppendArgument(std::string& out, const Interpreter& in, ArgKind kind, int value, bool inCondition) {
  const SourceMap& map = in.SourceLines();
  const bool commandForm = kind == ArgKind::Item || kind == ArgKind::Word || kind == ArgKind::ItemFlag;
  if (commandForm && IsCommandArgument(value)) {
    out += value == kNounArgument ? " $noun" : value == kSecondNounArgument ? " $noun2" : " $with";
    return;
  }
  switch (kind) {
    case ArgKind::Item:
      return AppendNamed(out, map.items, value);
    case ArgKind::Flag:
    case ArgKind::ItemFlag:
      return AppendFlagOrVar(out, map, map.flags, BuiltinFlags(), value);
    case ArgKind::Var:
      return AppendFlagOrVar(out, map, map.vars, BuiltinVars(), value);
    case ArgKind::Room:
      return AppendNamed(out, map.rooms, value);
    case ArgKind::Code:
      return AppendNamed(out, map.messages, inCondition ? MessageOfDescription(value) : MessageOfCode(value));
    case ArgKind::Control:
      if (const std::string_view name = ControlName(value); !name.empty()) {
        out += ' ';
        out += name;
        return;
      }
      return AppendNumber(out, value);
    case ArgKind::Word:
    case ArgKind::Number:
    case ArgKind::Function:
      break;
  }
  AppendNumber(out, value);
}

}  // namespace

void AppendConditionName(std::string& out, const Interpreter& in, const ConditionGroup& group) {
  const ConditionInfo* info = FindCondition(group.opcode);
  if (info == nullptr) return AppendNumber(out, group.opcode);
  // The control condition is written by its code's name alone.
  if (group.opcode == COND_CONTROL) return AppendArgument(out, in, ArgKind::Control, group.argument, true);
  out += ' ';
  out += info->name;
  AppendArgument(out, in, info->groups[0], group.argument, true);
  if (info->groups.size() < 2) return;
  const std::span<const int16_t> table = LoadedTable(in);
  const size_t pos = static_cast<size_t>(in.scan.TablePos + 1);
  if (in.scan.TablePos + 2 >= static_cast<int>(table.size())) return;
  AppendArgument(out, in, info->groups[1], DecodeConditionGroup(table[pos], table[pos + 1]).argument, true);
}

void AppendActionName(std::string& out, const Interpreter& in, int opcode) {
  const OpcodeInfo* info = FindOpcode(opcode);
  if (info == nullptr) return AppendNumber(out, opcode);
  out += ' ';
  out += info->name;
  const std::span<const int16_t> table = LoadedTable(in);
  int pos = in.scan.TablePos + 1;
  for (ArgKind kind : info->args) {
    int value = 0;
    if (!encoding_detail::ValueAt(table, pos, value)) return;
    AppendArgument(out, in, kind, value, false);
  }
}

}  // namespace yarn
