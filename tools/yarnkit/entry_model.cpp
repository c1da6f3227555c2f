// Action-table entries split out of the table, decoded into their parts and
// encoded back.
#include "yarnkit/entry_model.h"

#include "engine/encoding.h"
#include "engine/opcode_table.h"

namespace yarnkit {

namespace {

using yarn::DecodeConditionGroup;
using yarn::EntryLayout;
using yarn::LayoutError;

// EncodeValue fills one or two elements and returns how many; only those are appended, so the
// unused 0 never reaches the table.
void PutValue(std::vector<int16_t>& out, int value) {
  int16_t elements[2] = {0, 0};
  const int n = yarn::EncodeValue(value, elements);
  out.insert(out.end(), elements, elements + n);
}

// Must agree with the number of elements PutValue writes, since EncodeEntry puts lengths computed
// from it into the header first. 127 takes one element, 128 takes two.
int ValueLength(int value) {
  return value < 128 ? 1 : 2;
}

// Reads a value that must lie within [pos, end]; false when it runs past.
bool ReadValue(std::span<const int16_t> t, int& pos, int end, int& value) {
  // end is inclusive. On failure pos and value are left unchanged, so a caller may carry on from
  // the same element.
  if (pos > end) return false;
  const int first = t[static_cast<size_t>(pos)];
  if (yarn::ValueElements(first) == 1) {
    value = first;
    pos += 1;
    return true;
  }
  if (pos + 1 > end) return false;
  value = yarn::DecodeValue(first, t[static_cast<size_t>(pos + 1)]);
  pos += 2;
  return true;
}

// Walks the elements from the qualifier start up to the one before the conditions. It never fails:
// whatever can't be paired is kept as a qualifier of its own.
bool DecodeQualifiers(std::span<const int16_t> t, const EntryLayout& l, Entry& e) {
  const int end = l.conditionStart - 1;
  int pos = l.qualifierStart;
  while (pos <= end) {
    Qualifier q;
    q.element = t[static_cast<size_t>(pos++)];
    if (yarn::DecodeQualifier(q.element).kind == yarn::QualifierKind::Participle && pos <= end) {
      // Reads ahead on a copy and moves pos only once the whole noun was read. Otherwise the
      // leftover element is taken as the next qualifier word.
      int at = pos;
      // A pair's noun that the area cannot hold leaves the word alone.
      if (ReadValue(t, at, end, q.noun)) {
        q.hasNoun = true;
        pos = at;
      }
    }
    e.qualifiers.push_back(q);
  }
  return true;
}

void DecodeConditions(std::span<const int16_t> t, const EntryLayout& l, Entry& e) {
  std::vector<yarn::ConditionGroup> groups;
  // Each group is two elements wide, so the list is read in steps of two up to the action area.
  for (int pos = l.conditionStart; pos < l.actionStart; pos += 2)
    groups.push_back(DecodeConditionGroup(t[static_cast<size_t>(pos)], t[static_cast<size_t>(pos + 1)]));
  for (size_t i = 0; i < groups.size(); ++i) {
    Condition c;
    c.opcode = groups[i].opcode;
    c.argument = groups[i].argument;
    // A two-group test takes the next group only if that group's opcode is 0, and ++i then skips
    // it. A test with argument 5 followed by a group {0, 7} becomes one condition with arguments 5
    // and 7. Otherwise the group stands alone and the next one is read as its own condition.
    if (ConditionGroups(c.opcode) == 2) {
      if (i + 1 < groups.size() && groups[i + 1].opcode == 0) {
        c.twoGroups = true;
        c.argument2 = groups[++i].argument;
      } else {
        c.rawGroup = true;
      }
    }
    e.conditions.push_back(c);
  }
}

bool DecodeActions(std::span<const int16_t> t, const EntryLayout& l, Entry& e, std::string& problem) {
  int pos = l.actionStart;
  while (pos <= l.last) {
    Action a;
    if (!ReadValue(t, pos, l.last, a.opcode)) {
      problem = "an opcode runs past the action area";
      return false;
    }
    // The opcode table alone says how many values follow, so a changed argument count also shifts
    // where every later action in the entry begins.
    for (int n = ActionArguments(a.opcode); n > 0; --n) {
      int value = 0;
      if (!ReadValue(t, pos, l.last, value)) {
        problem = "the arguments of an action run past the action area";
        return false;
      }
      a.args.push_back(value);
    }
    e.actions.push_back(std::move(a));
  }
  return true;
}

const char* LayoutProblem(LayoutError error) {
  return error == LayoutError::NoLastGroup ? "the condition list has no last group before the table ends"
                                           : "the entry runs past the end of the table";
}

}  // namespace

// An opcode that isn't in the table counts as one group, so it is carried through as it stands.
int ConditionGroups(int opcode) {
  const yarn::ConditionInfo* info = yarn::FindCondition(opcode);
  return info != nullptr ? static_cast<int>(info->groups.size()) : 1;
}

// With no table entry the count is 0, and the element after the opcode is read as the next opcode.
int ActionArguments(int opcode) {
  const yarn::OpcodeInfo* info = yarn::FindOpcode(opcode);
  return info != nullptr ? static_cast<int>(info->args.size()) : 0;
}

// Opcode 200 with arguments 5 and 300 takes 2 + 1 + 2 = 5 elements. An empty list gives 0 here,
// although EncodeEntry writes one element for it.
int ActionElements(const Entry& entry) {
  int n = 0;
  for (const Action& a : entry.actions) {
    n += ValueLength(a.opcode);
    for (int v : a.args) n += ValueLength(v);
  }
  return n;
}

int QualifierElements(const Entry& entry) {
  int n = 0;
  for (const Qualifier& q : entry.qualifiers) n += 1 + (q.hasNoun ? ValueLength(q.noun) : 0);
  return n;
}

std::vector<TablePiece> SplitTable(std::span<const int16_t> table) {
  std::vector<TablePiece> pieces;
  const int size = static_cast<int>(table.size());
  int start = 0;
  for (int number = 0; start < size; ++number) {
    TablePiece piece;
    piece.start = start;
    piece.entryNumber = number;
    EntryLayout layout;
    const LayoutError error = yarn::LayOutEntry(table, start, layout);
    // Without a usable layout there is no telling where the next entry starts, so everything left
    // becomes one raw piece and the loop ends.
    if (error != LayoutError::None || layout.last >= size) {
      piece.raw = true;
      piece.problem = error != LayoutError::None ? LayoutProblem(error)
                                                 : "the action area runs past the end of the table";
      piece.elements.assign(table.begin() + start, table.end());
      pieces.push_back(std::move(piece));
      break;
    }
    // layout.last is inclusive, hence the + 1 both here and when start moves on.
    piece.elements.assign(table.begin() + start, table.begin() + layout.last + 1);
    Entry& e = piece.entry;
    e.verb = layout.verb;
    e.noun = layout.noun;
    DecodeQualifiers(table, layout, e);
    DecodeConditions(table, layout, e);
    if (!DecodeActions(table, layout, e, piece.problem)) {
      piece.raw = true;
    } else {
      // Only a form that encodes back to the same elements is kept: values
      // written in two elements below 128, elements above 255 and the like
      // stay raw.
      std::vector<int16_t> again;
      std::string why;
      // A refused encoding leaves its reason in why; a mere difference leaves why empty and gets
      // the general message.
      if (!EncodeEntry(e, again, why) || again != piece.elements) {
        piece.raw = true;
        piece.problem = why.empty() ? "its elements are not in the form the compiler writes" : why;
      }
    }
    // Drops the partly or wrongly decoded form, so that only elements and problem describe a raw
    // piece. The layout was valid, so the entries after it are still decoded.
    if (piece.raw) piece.entry = Entry{};
    start = layout.last + 1;
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// Appends as it goes: the header and earlier parts may already be in out when a later check fails,
// so on false the caller has to discard what was added.
bool EncodeEntry(const Entry& entry, std::vector<int16_t>& out, std::string& error) {
  auto valueOk = [&](int v, const char* what) {
    if (v >= 0 && v <= yarn::kMaxValue) return true;
    error = std::string(what) + " " + std::to_string(v) + " is outside 0..32767";
    return false;
  };
  if (!valueOk(entry.verb, "the verb") || !valueOk(entry.noun, "the noun")) return false;
  const int q = QualifierElements(entry);
  if (q > 15) {
    error = "the qualifier area takes " + std::to_string(q) + " elements, more than 15";
    return false;
  }
  int actions = ActionElements(entry);
  // An empty list is written as a single opcode 0, which must be counted here because the header
  // is encoded before the actions.
  if (entry.actions.empty()) actions = 1;  // one "nothing"
  if (actions > 16) {
    error = "the action area takes " + std::to_string(actions) +
            " elements, more than 16: split it across continuation entries";
    return false;
  }
  out.push_back(yarn::EncodeHeader(q, actions));
  PutValue(out, entry.verb);
  PutValue(out, entry.noun);
  for (const Qualifier& ql : entry.qualifiers) {
    if (ql.element < 0 || ql.element > 255) {
      error = "a qualifier element " + std::to_string(ql.element) + " is outside 0..255";
      return false;
    }
    out.push_back(static_cast<int16_t>(ql.element));
    if (ql.hasNoun) {
      if (!valueOk(ql.noun, "the participle's noun")) return false;
      PutValue(out, ql.noun);
    }
  }
  std::vector<yarn::ConditionGroup> groups;
  for (const Condition& c : entry.conditions) {
    groups.push_back({c.opcode, c.argument, false});
    // The second group carries opcode 0, the form DecodeConditions looks for when it joins two
    // groups again.
    if (c.twoGroups) groups.push_back({0, c.argument2, false});
  }
  // The end of the list is marked on a group, so even an entry without conditions needs one. The
  // mark is set only after all groups are collected, so it falls on the second half of a closing
  // two-group test.
  if (groups.empty()) groups.push_back({0, 0, false});
  groups.back().last = true;
  for (const yarn::ConditionGroup& g : groups) {
    if (g.opcode < 0 || g.opcode >= yarn::kConditionOpcodeCount || g.argument < 0 ||
        g.argument > yarn::kMaxConditionArgument) {
      error = "a condition argument " + std::to_string(g.argument) + " is outside 0..1023";
      return false;
    }
    int16_t two[2];
    yarn::EncodeConditionGroup(g, two);
    out.insert(out.end(), two, two + 2);
  }
  // Writes the one element that was counted for an empty action list above.
  if (entry.actions.empty()) out.push_back(0);
  for (const Action& a : entry.actions) {
    if (!valueOk(a.opcode, "the opcode")) return false;
    PutValue(out, a.opcode);
    for (int v : a.args) {
      if (!valueOk(v, "an action argument")) return false;
      PutValue(out, v);
    }
  }
  return true;
}

}  // namespace yarnkit
