// Action-table entries as source text, shared by the dump and the decompiler.
#include "yarnkit/entry_text.h"

#include "engine/encoding.h"
#include "engine/opcode_table.h"

namespace yarnkit {

// Renders the entries of an action table as source text, piece by piece. FormatEntry builds three
// strings, the head, the conditions and the actions, and EntryLine joins them on one line or
// several. These functions fix the layout and punctuation, while the ArgNamer passed down decides
// how a number is shown. Arg links the two: it takes an argument's kind from the opcode tables and
// calls the virtual function for that kind. Nothing is kept between calls.
const char* SpecialArgumentName(int value) {
  switch (value) {
    case kWithArgument:
      return "$with";
    case kNounArgument:
      return "$noun";
    case kSecondNounArgument:
      return "$noun2";
    default:
      return "";
  }
}

std::string ArgNamer::Arg(yarn::ArgKind kind, int value, bool inCondition) const {
  using yarn::ArgKind;
  const char* special = SpecialArgumentName(value);
  if ((kind == ArgKind::Item || kind == ArgKind::Word || kind == ArgKind::ItemFlag) && *special != '\0')
    return special;
  switch (kind) {
    case ArgKind::Item:
      return Item(value);
    case ArgKind::Word:
      return NounArgument(value);
    // Both kinds use the flag names; they differ only in the test above, which lets an ItemFlag be
    // one of the special words and a Flag not.
    case ArgKind::ItemFlag:
    case ArgKind::Flag:
      return Builtin(BuiltinFlags(), value);
    case ArgKind::Var:
      return Builtin(BuiltinVars(), value);
    case ArgKind::Room:
      return Room(value);
    case ArgKind::Code:
      return inCondition ? DescriptionCode(value) : MessageCode(value);
    case ArgKind::Number:
    case ArgKind::Function:
    case ArgKind::Control:
      // Kinds with no names of their own fall through to the plain number after the switch.
      break;
  }
  return std::to_string(value);
}

std::string FormatQualifiers(const Entry& e, const ArgNamer& namer) {
  std::string out;
  // The kind of the qualifier just written, None at the start so that the first one writes its
  // keyword. Two prepositions A and B followed by an adverb C give " prep A|B adverb C".
  yarn::QualifierKind previous = yarn::QualifierKind::None;
  for (const Qualifier& q : e.qualifiers) {
    const yarn::QualifierWord word = yarn::DecodeQualifier(q.element);
    switch (word.kind) {
      case yarn::QualifierKind::Preposition:
      case yarn::QualifierKind::Adverb: {
        const bool prep = word.kind == yarn::QualifierKind::Preposition;
        // Alternatives of one kind in a row share their keyword.
        if (previous == word.kind) {
          out += '|';
        } else {
          out += prep ? " prep " : " adverb ";
        }
        out += prep ? namer.Prep(word.value) : namer.Adverb(word.value);
        previous = word.kind;
        // Leaves the switch and the rest of the loop body too, so that the reset at the end of the
        // loop does not wipe the kind just stored.
        continue;
      }
      case yarn::QualifierKind::Participle:
        // A participle word without its noun (the area ends after it) is
        // shown as the element it is: "partp WORD" stands for any noun.
        if (q.hasNoun)
          out += " partp " + namer.Prep(word.value) + " " + namer.Noun(q.noun);
        else
          out += " qualifier " + std::to_string(q.element);
        break;
      case yarn::QualifierKind::None:
        out += " qualifier " + std::to_string(q.element);
        break;
    }
    // A participle or raw qualifier ends a run, so a preposition after it writes its keyword again
    // instead of '|'.
    previous = yarn::QualifierKind::None;
  }
  return out;
}

namespace {

bool IsTest(const Condition& c) {
  return c.rawGroup || c.opcode != yarn::COND_CONTROL;
}

}  // namespace

std::string FormatCondition(const Condition& c, const ArgNamer& namer) {
  // Tested before the opcode is looked at: in a raw group that number is only printed, even when
  // it equals COND_CONTROL.
  if (c.rawGroup) return "group " + std::to_string(c.opcode) + " " + std::to_string(c.argument);
  if (c.opcode == yarn::COND_CONTROL) {
    if (c.argument == yarn::CTL_OPEN) return "(";
    if (c.argument == yarn::CTL_CLOSE) return ")";
    const std::string_view name = yarn::ControlName(c.argument);
    if (!name.empty()) return std::string(name);
    return "control " + std::to_string(c.argument);
  }
  // From here on the opcode must have a row in the condition table, as its name and argument kinds
  // are read from there.
  const yarn::ConditionInfo* info = yarn::FindCondition(c.opcode);
  std::string out(info->name);
  out += " " + namer.Arg(info->groups[0], c.argument, true);
  if (c.twoGroups) out += " " + namer.Arg(info->groups[1], c.argument2, true);
  return out;
}

std::string FormatAction(const Action& a, const ArgNamer& namer) {
  if (a.opcode == 0) return "nothing";
  const yarn::OpcodeInfo* info = yarn::FindOpcode(a.opcode);
  // An opcode without a row in the table is taken as a message number.
  if (info == nullptr) return "say " + namer.Say(a.opcode);
  std::string out(info->name);
  for (size_t i = 0; i < a.args.size(); ++i) {
    out += ' ';
    // This opcode bypasses Arg, so its numbers never turn into $with, $noun or $noun2.
    if (a.opcode == yarn::OP_ReplaceCommand) {
      out += i == 0 ? namer.VerbNumber(a.args[i]) : namer.NounNumber(a.args[i]);
    } else {
      out += namer.Arg(info->args[i], a.args[i], false);
    }
  }
  return out;
}

EntryText FormatEntry(const Entry& e, const ArgNamer& namer) {
  EntryText text;
  switch (KindOf(e)) {
    case EntryKind::Command:
      text.head = "on " + namer.Verb(e.verb);
      if (e.noun != 0) text.head += " " + namer.Noun(e.noun);
      break;
    case EntryKind::Automatic:
      text.head = "auto " + std::to_string(e.noun);
      break;
    case EntryKind::Continuation:
      text.head = "also";
      break;
  }
  text.head += FormatQualifiers(e, namer);

  // Such a list leaves the text empty, and EntryLine then writes no "if" at all.
  const bool trivial = e.conditions.size() == 1 && !e.conditions[0].rawGroup && e.conditions[0].opcode == 0 &&
                       e.conditions[0].argument == 0;
  if (!trivial) {
    for (size_t i = 0; i < e.conditions.size(); ++i) {
      // A comma stands only between two tests; beside a parenthesis or control word there is a
      // blank. Tests a and b in parentheses give "( a, b )".
      if (i > 0) text.conditions += IsTest(e.conditions[i - 1]) && IsTest(e.conditions[i]) ? ", " : " ";
      text.conditions += FormatCondition(e.conditions[i], namer);
    }
  }
  if (!(e.actions.size() == 1 && e.actions[0].opcode == 0)) {
    for (size_t i = 0; i < e.actions.size(); ++i) {
      if (i > 0) text.actions += "; ";
      text.actions += FormatAction(e.actions[i], namer);
    }
  }
  return text;
}

std::string EntryLine(const EntryText& text, size_t width, const std::string& indent) {
  std::string line = text.head;
  if (!text.conditions.empty()) line += " if " + text.conditions;
  if (!text.actions.empty()) line += " do " + text.actions;
  // The width is compared with the joined line in bytes. The broken layout below is not measured
  // again, so one of its lines may still be longer.
  if (line.size() <= width) return line;
  line = text.head;
  if (!text.conditions.empty()) line += "\n" + indent + "if " + text.conditions;
  if (!text.actions.empty()) line += "\n" + indent + "do " + text.actions;
  return line;
}

std::string BuiltinOrNamed(BuiltinNames names, int value, const std::map<int, std::string>& flags,
                           const std::map<int, std::string>& vars) {
  // The set is recognised by the address of its table, not by its contents, so flags must be
  // passed as BuiltinFlags() gives them; any other set is looked up in `vars`.
  const auto& mapped = names.data() == BuiltinFlags().data() ? flags : vars;
  if (auto it = mapped.find(value); it != mapped.end()) return it->second;
  if (const std::string_view name = yarn::BuiltinNameOf(names, value); !name.empty())
    return std::string(name);
  return std::to_string(value);
}

}  // namespace yarnkit
