#pragma once
// Action-table entries in a structured form, for the dump, the decompiler and
// the compiler. SplitTable cuts a table into entries the way the scan steps
// over them; each entry is decoded into verb, noun, qualifiers, conditions and
// actions, and kept as raw elements when its structured form would not encode
// back to exactly the same elements.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace yarnkit {

// One element of the qualifier area: a qualifier word (kind in bits 7-6,
// value in bits 5-0), and for a participle word the noun value after it.
struct Qualifier {
  int element = 0;
  bool hasNoun = false;
  int noun = 0;
  bool operator==(const Qualifier&) const = default;
};

// One condition: a test or control condition, with the argument of the
// second group for the two-group tests. A raw group is one group written as
// it stands, for groups that no condition accounts for (a two-group test cut
// off by the end of the list, or a second group with opcode bits set).
struct Condition {
  int opcode = 0;
  int argument = 0;
  bool twoGroups = false;
  int argument2 = 0;
  bool rawGroup = false;
  bool operator==(const Condition&) const = default;
};

// One action: opcode 0 (nothing), a message code, or a handler opcode with
// the arguments the opcode table gives it.
struct Action {
  int opcode = 0;
  std::vector<int> args;
  bool operator==(const Action&) const = default;
};

struct Entry {
  int verb = 0;
  int noun = 0;
  std::vector<Qualifier> qualifiers;
  std::vector<Condition> conditions;
  std::vector<Action> actions;
  bool operator==(const Entry&) const = default;
};

enum class EntryKind { Command, Automatic, Continuation };
inline EntryKind KindOf(const Entry& e) {
  if (e.verb != 0) return EntryKind::Command;
  return e.noun != 0 ? EntryKind::Automatic : EntryKind::Continuation;
}

// A piece of a table: one entry, decoded or raw, or the raw remainder of a
// table whose last elements do not form a complete entry.
struct TablePiece {
  int start = 0;        // element index of the entry's header
  int entryNumber = 0;  // ordinal of the entry, counted from 0
  bool raw = false;
  Entry entry;                    // when !raw
  std::vector<int16_t> elements;  // the piece's elements, always filled
  std::string problem;            // why the piece is raw
};

std::vector<TablePiece> SplitTable(std::span<const int16_t> table);

// Number of groups a condition opcode takes (1 or 2).
int ConditionGroups(int opcode);
// Number of arguments an action opcode takes: 0 for nothing and messages.
int ActionArguments(int opcode);

// Appends the elements of `entry` to `out`. False with a reason when the
// entry cannot be encoded: a value outside 0..32767, a qualifier value
// outside 0..63, a condition argument outside 0..1023, a qualifier area over
// 15 elements or an action area over 16.
bool EncodeEntry(const Entry& entry, std::vector<int16_t>& out, std::string& error);

// Elements the action area of `entry` takes.
int ActionElements(const Entry& entry);
int QualifierElements(const Entry& entry);

}  // namespace yarnkit
