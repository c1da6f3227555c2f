// The condition evaluator: reads an entry's condition list, tests each
// condition against the world and the command, and folds the results into one
// verdict under the control condition's modes (and, or, exclusive or;
// negation; groups; a postponed verdict; exact or partial-name words).
#include "engine/conditions.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_error.h"
#include "core/interpreter.h"
#include "engine/encoding.h"
#include "engine/opcode_table.h"
#include "engine/references.h"
#include "engine/scan.h"
#include "engine/trace_names.h"
#include "parser/word_lists.h"
#include "text/output.h"
#include "util/int16.h"

namespace yarn {

namespace {

enum CombineKind : int { CombineAnd = 0, CombineOr = 1, CombineXor = 2 };
enum NegateKind : int { NegateOnce = 3, NegateAll = 4, NegateNone = 5 };

inline constexpr int kGroupStackSlots = 6;

// The evaluation state of one condition list.
struct Evaluation {
  int16_t TestResult = kTrue;
  int16_t ConditionValue = kTrue;
  bool FirstTerm = true;
  CombineKind CombineMode = CombineAnd;
  NegateKind NegateMode = NegateNone;
  bool DeferVerdict = false;
  bool ExactWords = true;
  std::array<int16_t, kGroupStackSlots> GroupStack{};
  int GroupTop = -1;
};

int16_t Location(Interpreter& in, int item) {
  return ItemLocationAt(in, item, "condition item");
}

int16_t VarValue(Interpreter& in, int var) {
  return VarAt(in, var, "condition variable");
}

int16_t FlagValue(Interpreter& in, int flag) {
  return FlagAt(in, flag, "condition flag");
}

std::string_view NounEntry(Interpreter& in, int noun) {
  return NounEntryAt(in, noun, "condition noun");
}

// The argument in the form its group kind asks for: the command's items for
// item and flag kinds, its nouns for the word kind, else the number as read.
int16_t Resolve(Interpreter& in, ArgKind kind, int argument) {
  if (!IsCommandArgument(argument)) return static_cast<int16_t>(argument);
  if (kind == ArgKind::Item || kind == ArgKind::ItemFlag) return CommandItem(in, argument);
  if (kind != ArgKind::Word) return static_cast<int16_t>(argument);
  int16_t word = 0;
  if (!CommandWord(in, argument, word)) RefuseReference(in, "with-list position", in.Var(VAR_WITH_INDEX));
  return word;
}

// Whether noun entry x lists the word of noun entry y as one of its partial
// names: y's entry without its enclosing commas, cut at its first "#", must
// stand in x's entry as "," + name + "#".
bool PartialNameMatches(Interpreter& in, int x, int y) {
  std::string_view target = NounEntry(in, x);
  std::string_view name = NounEntry(in, y);
  if (name.size() < 2) return false;
  name = name.substr(1, name.size() - 2);
  name = name.substr(0, name.find('#'));
  return ListHasWord(target, name, '#');
}

bool WordsMatch(Interpreter& in, const Evaluation& ev, int x, int y) {
  return y == x || (!ev.ExactWords && PartialNameMatches(in, x, y));
}

// One function per condition opcode, named as in the opcode table; a and b are
// the first and second group's arguments, resolved by their kinds.
using TestFunction = bool (*)(Interpreter&, const Evaluation&, int16_t, int16_t);

bool AlwaysTrue(Interpreter&, const Evaluation&, int16_t, int16_t) {
  return true;
}
constexpr TestFunction Test_COND_TRUE_0 = AlwaysTrue;
constexpr TestFunction Test_COND_TRUE_6 = AlwaysTrue;
constexpr TestFunction Test_COND_TRUE_7 = AlwaysTrue;
constexpr TestFunction Test_COND_TRUE_11 = AlwaysTrue;
constexpr TestFunction Test_COND_TRUE_12 = AlwaysTrue;
constexpr TestFunction Test_COND_TRUE_24 = AlwaysTrue;
constexpr TestFunction Test_COND_TRUE_25 = AlwaysTrue;
constexpr TestFunction Test_COND_TRUE_27 = AlwaysTrue;

int16_t Room(Interpreter& in) {
  return in.Var(VAR_ROOM);
}
int16_t Counter(Interpreter& in) {
  return in.Var(VAR_COUNTER);
}

bool Test_COND_CARRIED(Interpreter& in, const Evaluation&, int16_t i, int16_t) {
  return Location(in, i) == ITEM_CARRIED;
}
bool Test_COND_HERE(Interpreter& in, const Evaluation&, int16_t i, int16_t) {
  return Location(in, i) == Room(in);
}
bool Test_COND_PRESENT(Interpreter& in, const Evaluation&, int16_t i, int16_t) {
  int16_t loc = Location(in, i);
  return loc == Room(in) || loc == ITEM_CARRIED;
}
bool Test_COND_IN_ROOM(Interpreter& in, const Evaluation&, int16_t a, int16_t) {
  return Room(in) == a;
}
bool Test_COND_ROOM_TEXT(Interpreter& in, const Evaluation&, int16_t var, int16_t code) {
  return RoomCellAt(in, VarValue(in, var), ROOM_DESCRIPTION, "condition room") == code;
}
bool Test_COND_FLAG(Interpreter& in, const Evaluation&, int16_t f, int16_t) {
  return FlagValue(in, f) != 0;
}
bool Test_COND_NOT_FLAG(Interpreter& in, const Evaluation&, int16_t f, int16_t) {
  return FlagValue(in, f) == 0;
}
bool Test_COND_ANY_AT(Interpreter& in, const Evaluation&, int16_t i, int16_t) {
  int16_t place = i == 0 ? ITEM_CARRIED : i;
  const int last = LastIndex(in.world.db.header.MaxItem, kItemCapacity);
  for (int x = 0; x <= last; ++x)
    if (in.world.state.ItemLocation[static_cast<size_t>(x)] == place) return true;
  return false;
}
bool Test_COND_EXISTS(Interpreter& in, const Evaluation&, int16_t i, int16_t) {
  return Location(in, i) != ITEM_NOWHERE;
}
bool Test_COND_NOWHERE(Interpreter& in, const Evaluation&, int16_t i, int16_t) {
  return Location(in, i) == ITEM_NOWHERE;
}
bool Test_COND_COUNTER_LE(Interpreter& in, const Evaluation&, int16_t a, int16_t) {
  return Counter(in) <= a;
}
bool Test_COND_COUNTER_GT(Interpreter& in, const Evaluation&, int16_t a, int16_t) {
  return Counter(in) > a;
}
bool Test_COND_VARS_EQ(Interpreter& in, const Evaluation&, int16_t a, int16_t b) {
  return VarValue(in, a) == VarValue(in, b);
}
bool Test_COND_VARS_GT(Interpreter& in, const Evaluation&, int16_t a, int16_t b) {
  return VarValue(in, a) > VarValue(in, b);
}
bool Test_COND_COUNTER_EQ(Interpreter& in, const Evaluation&, int16_t a, int16_t) {
  return Counter(in) == a;
}
bool Test_COND_VAR_EQ(Interpreter& in, const Evaluation&, int16_t v, int16_t n) {
  return VarValue(in, v) == n;
}
bool Test_COND_VAR_GE(Interpreter& in, const Evaluation&, int16_t v, int16_t n) {
  return VarValue(in, v) >= n;
}
bool Test_COND_VAR_ZERO(Interpreter& in, const Evaluation&, int16_t v, int16_t) {
  return VarValue(in, v) == 0;
}
bool Test_COND_ITEM_IN_VAR_ROOM(Interpreter& in, const Evaluation&, int16_t i, int16_t v) {
  return Location(in, i) == VarValue(in, v);
}
bool Test_COND_ITEM_AT(Interpreter& in, const Evaluation&, int16_t i, int16_t place) {
  return Location(in, i) == place;
}
bool Test_COND_WORD_IS(Interpreter& in, const Evaluation& ev, int16_t w, int16_t w2) {
  return WordsMatch(in, ev, w, w2);
}
bool Test_COND_ITEM_NOUN_IS(Interpreter& in, const Evaluation& ev, int16_t i, int16_t w2) {
  Location(in, i);  // refuses an item outside the table
  return WordsMatch(in, ev, in.world.db.ItemNoun[static_cast<size_t>(i)], w2);
}
bool Test_COND_ITEM_FLAGS(Interpreter& in, const Evaluation&, int16_t i, int16_t mask) {
  return (ItemFlagsAt(in, i, "condition item") & mask) != 0;
}
// The control condition is carried out by the evaluator itself.
constexpr TestFunction Test_COND_CONTROL = AlwaysTrue;

struct ConditionRule {
  int opcode;
  TestFunction test;
  ArgKinds kinds;
};

constexpr ConditionRule kConditionRules[] = {
#define YARN_X(num, NAME, src, kinds) {num, Test_##NAME, kinds},
    YARN_CONDITION_OPCODES(YARN_X)
#undef YARN_X
};

constexpr bool RulesInOpcodeOrder() {
  int n = 0;
  for (const ConditionRule& r : kConditionRules)
    if (r.opcode != n++ || r.kinds.empty() || r.kinds.size() > 2) return false;
  return n == kConditionOpcodeCount;
}
static_assert(RulesInOpcodeOrder(), "the condition table must list every condition opcode in order");

void Trace(Interpreter& in, std::string_view word, int number) {
  if (in.settings.DebugLevel == 0) return;
  in.MessageOut.assign(word);
  AppendNumberText(in.MessageOut, number);
  PrintMessage(in);
}

// The condition just read: its opcode, or with a source map its name and
// arguments.
void TraceCondition(Interpreter& in, const ConditionGroup& group) {
  if (in.settings.DebugLevel == 0) return;
  if (in.SourceLines().empty()) return Trace(in, "LGL:", group.opcode);
  in.MessageOut.assign("LGL:");
  AppendConditionName(in.MessageOut, in, group);
  PrintMessage(in);
}

// Carries out control code `code`; true when the code yields a result to be
// combined like a test's (closing a group).
bool Control(Interpreter& in, Evaluation& ev, int code) {
  switch (code) {
    case CTL_AND:
      ev.CombineMode = CombineAnd;
      break;
    case CTL_OR:
      ev.CombineMode = CombineOr;
      ev.DeferVerdict = true;
      break;
    case CTL_XOR:
      ev.CombineMode = CombineXor;
      break;
    case CTL_NOT_NEXT:
      ev.NegateMode = NegateOnce;
      break;
    case CTL_NOT_ALL:
      ev.NegateMode = NegateAll;
      break;
    case CTL_NOT_OFF:
      ev.NegateMode = NegateNone;
      break;
    case CTL_OPEN:
      if (ev.GroupTop + 1 >= kGroupStackSlots) EngineError(in, "more than 6 condition groups open");
      ev.GroupStack[static_cast<size_t>(++ev.GroupTop)] = ev.ConditionValue;
      ev.FirstTerm = true;
      break;
    case CTL_CLOSE:
      if (ev.GroupTop < 0) EngineError(in, "a condition group is closed that was never opened");
      ev.TestResult = ev.ConditionValue;
      ev.ConditionValue = ev.GroupStack[static_cast<size_t>(ev.GroupTop--)];
      return true;
    case CTL_DEFER:
      ev.DeferVerdict = true;
      break;
    case CTL_PARTIAL_WORDS:
      ev.ExactWords = false;
      break;
    case CTL_EXACT_WORDS:
      ev.ExactWords = true;
      break;
    default:
      break;
  }
  return false;
}

int16_t Truth(int value) {
  return value != 0 ? kTrue : kFalse;
}

// A false value fails the entry at once unless the verdict is postponed.
bool TakeVerdict(Interpreter& in, const Evaluation& ev) {
  if (!ev.DeferVerdict && ev.ConditionValue == kFalse) {
    in.Flag(FLAG_ENTRY_FAILED) = kTrue;
    return false;
  }
  Trace(in, "=", ev.ConditionValue);
  return true;
}

// Negates and combines the test result; false when the entry fails here.
bool CombineResult(Interpreter& in, Evaluation& ev) {
  if (ev.NegateMode == NegateOnce) {
    ev.TestResult = static_cast<int16_t>(~ev.TestResult);
    ev.NegateMode = NegateNone;
  } else if (ev.NegateMode == NegateAll) {
    ev.TestResult = static_cast<int16_t>(~ev.TestResult);
  }
  ev.TestResult = Truth(ev.TestResult);
  if (ev.FirstTerm) {
    ev.ConditionValue = ev.TestResult;
    ev.FirstTerm = false;
  } else if (ev.CombineMode == CombineAnd) {
    ev.ConditionValue = Truth(ev.TestResult & ev.ConditionValue);
  } else if (ev.CombineMode == CombineOr) {
    ev.ConditionValue = Truth(ev.TestResult | ev.ConditionValue);
  } else {
    ev.ConditionValue = Truth(ev.TestResult ^ ev.ConditionValue);
  }
  return TakeVerdict(in, ev);
}

}  // namespace

bool EvaluateConditions(Interpreter& in) {
  Evaluation ev;
  for (;;) {
    ConditionGroup group = ReadConditionGroup(in);
    TraceCondition(in, group);
    ev.TestResult = kTrue;
    const ConditionRule& rule = kConditionRules[group.opcode];
    int16_t a = Resolve(in, rule.kinds[0], group.argument);
    int16_t b = 0;
    if (rule.kinds.size() == 2) {
      // Of the second group only the argument counts; the last-group flag is
      // the one of the group read last.
      ConditionGroup second = ReadConditionGroup(in);
      b = Resolve(in, rule.kinds[1], second.argument);
      group.last = second.last;
    }
    bool combine = true;
    if (group.opcode == COND_CONTROL) {
      combine = Control(in, ev, a);
    } else {
      ev.TestResult = rule.test(in, ev, a, b) ? kTrue : kFalse;
    }
    if (combine && !CombineResult(in, ev)) return false;
    if (!group.last) continue;
    if (ev.DeferVerdict) {
      // The postponed verdict is taken at the end of the list.
      ev.DeferVerdict = false;
      if (!TakeVerdict(in, ev)) return false;
    }
    return true;
  }
}

namespace {

// The arguments of decoded condition `c` that name the command's items or
// words, resolved where the table is read: a refusal of the first argument
// leaves the position after the first group.
void ResolveCommandArguments(Interpreter& in, const DecodedCondition& c, int16_t& a, int16_t& b) {
  const ConditionRule& rule = kConditionRules[c.opcode];
  const bool two = (c.flags & DecodedCondition::kTwoGroups) != 0;
  in.scan.TablePos = two ? c.end - 2 : c.end;
  a = Resolve(in, rule.kinds[0], a);
  in.scan.TablePos = c.end;
  if (two) b = Resolve(in, rule.kinds[1], b);
}

// Condition `c`'s two arguments as its test takes them, the scan's position
// left after it (or where a refusal of a command argument leaves it).
inline void TakeArguments(Interpreter& in, const DecodedCondition& c, int16_t& a, int16_t& b) {
  a = c.a;
  b = c.b;
  in.scan.TablePos = c.end;
  if ((c.flags & (DecodedCondition::kCommandA | DecodedCondition::kCommandB)) != 0)
    ResolveCommandArguments(in, c, a, b);
}

}  // namespace

// A list whose only control conditions are "not" before a test combines its
// tests with "and", none postponed: the entry fails at the first test that,
// negated where a "not" stands before it, does not hold, and the list holds
// when every test does. A "not" negates only the next test, however many
// stand before it.
bool EvaluatePlainList(Interpreter& in, const DecodedCondition* c) {
  // The tests read only the word mode, which stays exact.
  static constexpr Evaluation ev{};
  int& pos = in.scan.TablePos;
  bool negate = false;
  for (;; ++c) {
    if (c->opcode == COND_CONTROL) {
      negate = true;
      pos = c->end;
      continue;
    }
    const ConditionRule& rule = kConditionRules[c->opcode];
    int16_t a;
    int16_t b;
    TakeArguments(in, *c, a, b);
    if (rule.test(in, ev, a, b) == negate) {
      in.Flag(FLAG_ENTRY_FAILED) = kTrue;
      return false;
    }
    negate = false;
    if ((c->flags & DecodedCondition::kLast) != 0) return true;
  }
}

bool EvaluateConditions(Interpreter& in, const DecodedCondition* list) {
  if (list == nullptr || in.settings.DebugLevel != 0) return EvaluateConditions(in);
  if ((list->flags & DecodedCondition::kPlainList) != 0) return EvaluatePlainList(in, list);
  Evaluation ev;
  for (const DecodedCondition* c = list;; ++c) {
    ev.TestResult = kTrue;
    const ConditionRule& rule = kConditionRules[c->opcode];
    int16_t a;
    int16_t b;
    TakeArguments(in, *c, a, b);
    bool combine = true;
    if (c->opcode == COND_CONTROL) {
      combine = Control(in, ev, a);
    } else {
      ev.TestResult = rule.test(in, ev, a, b) ? kTrue : kFalse;
    }
    if (combine && !CombineResult(in, ev)) return false;
    if ((c->flags & DecodedCondition::kLast) == 0) continue;
    if (ev.DeferVerdict) {
      ev.DeferVerdict = false;
      if (!TakeVerdict(in, ev)) return false;
    }
    return true;
  }
}

bool DecodeConditionList(std::span<const int16_t> table, int first, std::vector<DecodedCondition>& out,
                         size_t limit) {
  const size_t begin = out.size();
  const int size = static_cast<int>(table.size());
  const int16_t* at = table.data();
  bool plain = true;
  // Group by group as ReadConditionGroup reads them from TablePos = pos - 1.
  for (int pos = first;;) {
    if (out.size() >= limit || pos < 0 || pos + 1 >= size) break;
    const ConditionGroup g = DecodeConditionGroup(at[pos], at[pos + 1]);
    pos += 2;
    DecodedCondition c;
    c.opcode = static_cast<uint8_t>(g.opcode);
    c.a = static_cast<int16_t>(g.argument);
    if (IsCommandArgument(g.argument)) c.flags |= DecodedCondition::kCommandA;
    bool last = g.last;
    if (kConditionRules[g.opcode].kinds.size() == 2) {
      if (pos + 1 >= size) break;
      // Of the second group only the argument counts, and its last-group flag.
      const ConditionGroup second = DecodeConditionGroup(at[pos], at[pos + 1]);
      pos += 2;
      c.flags |= DecodedCondition::kTwoGroups;
      c.b = static_cast<int16_t>(second.argument);
      if (IsCommandArgument(second.argument)) c.flags |= DecodedCondition::kCommandB;
      last = second.last;
    }
    // A "not" (its code as it stands, no command argument) keeps a list
    // plain, unless the list ends with it.
    plain = plain && (g.opcode != COND_CONTROL || (g.argument == CTL_NOT_NEXT && !last));
    if (last) c.flags |= DecodedCondition::kLast;
    c.end = static_cast<int16_t>(pos - 1);
    out.push_back(c);
    if (last) {
      if (plain) out[begin].flags |= DecodedCondition::kPlainList;
      return true;
    }
  }
  out.resize(begin);
  return false;
}

}  // namespace yarn
