#pragma once
// Entries as source text. The same layout serves the decompiler (names) and
// the dump (numbers with what they stand for): an ArgNamer says how each
// value is shown.
#include <map>
#include <string>
#include <vector>

#include "engine/opcode_table.h"
#include "engine/scan.h"
#include "yarnkit/entry_model.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

// A flag's or variable's name: the game's own (`flags` or `vars`, by number)
// first, then the interpreter's, else the number.
std::string BuiltinOrNamed(BuiltinNames names, int value, const std::map<int, std::string>& flags,
                           const std::map<int, std::string>& vars);

class ArgNamer {
 public:
  virtual ~ArgNamer() = default;
  // A value of an argument kind of the opcode table; `inCondition` tells condition arguments from action
  // arguments (a code in a condition is a room description code). Item, word
  // and item-flag arguments 997..999 are shown as $with, $noun and $noun2;
  // every other value goes to the function for its kind.
  std::string Arg(yarn::ArgKind kind, int value, bool inCondition) const;

  virtual std::string Item(int item) const = 0;
  // A noun word argument (not a verb's noun slot, where 0 means any noun).
  virtual std::string NounArgument(int noun) const = 0;
  virtual std::string Room(int room) const = 0;
  // A flag or variable number, with the name the interpreter gives it.
  virtual std::string Builtin(BuiltinNames names, int value) const = 0;
  // A code argument of a condition (a room description code) or an action.
  virtual std::string DescriptionCode(int code) const = 0;
  virtual std::string MessageCode(int code) const = 0;
  virtual std::string Verb(int verb) const = 0;
  virtual std::string Noun(int noun) const = 0;
  // Qualifier values 0..63 of a preposition (also a participle) or adverb word.
  virtual std::string Prep(int value) const = 0;
  virtual std::string Adverb(int value) const = 0;
  // The operand of "say" for a message code.
  virtual std::string Say(int code) const = 0;
  // Verb and noun numbers of opcode 55.
  virtual std::string VerbNumber(int verb) const { return std::to_string(verb); }
  virtual std::string NounNumber(int noun) const { return std::to_string(noun); }
};

struct EntryText {
  std::string head;        // on/auto/also with the words and qualifiers
  std::string conditions;  // empty when the list is the single "true0 0"
  std::string actions;     // empty when the area is the single "nothing"
};

EntryText FormatEntry(const Entry& entry, const ArgNamer& namer);
// head + " if " + conditions + " do " + actions, on one line or, when longer
// than `width`, with the conditions and actions on indented lines.
std::string EntryLine(const EntryText& text, size_t width, const std::string& indent);
// The qualifier clauses, each with a blank before it.
std::string FormatQualifiers(const Entry& entry, const ArgNamer& namer);
std::string FormatCondition(const Condition& c, const ArgNamer& namer);
std::string FormatAction(const Action& a, const ArgNamer& namer);

// Argument values that stand for the command's nouns.
using yarn::kNounArgument;
using yarn::kSecondNounArgument;
using yarn::kWithArgument;
// "$with", "$noun", "$noun2", or empty for any other value.
const char* SpecialArgumentName(int value);

}  // namespace yarnkit
