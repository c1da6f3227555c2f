// Action-table entries in the source:
//   on VERB [NOUN] qualifiers [if conditions] [do actions]
//   auto CHANCE qualifiers [if ...] [do ...]
//   also qualifiers [if ...] [do ...]
#include "engine/encoding.h"
#include "engine/opcode_table.h"
#include "yarnkit/compiler_impl.h"

namespace yarnkit::compiler_detail {

namespace {

// say takes one argument, its message, as a row would list it.
constexpr char kSayKinds[] = {static_cast<char>(yarn::ArgKind::Code), '\0'};

// Among punctuation only ':' ends the head of an entry. A ',' or ';' counts as an ordinary token
// here, so it reaches the noun lookup.
bool IsClauseWord(const Token& t) {
  if (t.type == TokenType::Punct) return t.text == ":";
  return t.text == "prep" || t.text == "adverb" || t.text == "partp" || t.text == "qualifier" ||
         t.text == "if" || t.text == "do";
}

// Two kinds share the word "flag". A kind without a name of its own leaves the switch and is
// called a number.
const char* KindName(yarn::ArgKind kind) {
  using yarn::ArgKind;
  switch (kind) {
    case ArgKind::Item:
      return "item";
    case ArgKind::Word:
      return "word";
    case ArgKind::Var:
      return "var";
    case ArgKind::Flag:
    case ArgKind::ItemFlag:
      return "flag";
    case ArgKind::Room:
      return "room";
    case ArgKind::Code:
      return "message";
    case ArgKind::Function:
      return "function";
    case ArgKind::Number:
    case ArgKind::Control:
      break;
  }
  return "number";
}

// Words of an entry's head that a slip of the pen turns into a noun.
const char* const kClauseKeywords[] = {"if", "do", "prep", "partp", "adverb", "qualifier"};

// What a word that stands in the wrong place may have been meant as.
std::string Hint(const std::string& word) {
  // NearlyTheSame is false for equal words, so a keyword spelt right gets no hint here. Short
  // words match easily: "in" is one letter off "if", so a hint alone does not prove a mistake.
  for (const char* k : kClauseKeywords)
    if (NearlyTheSame(word, k)) return std::string("did you mean '") + k + "'?";
  // Actions handles say itself before it looks in the opcode table, hence the separate test.
  if (yarn::FindOpcodeByName(word) != nullptr || word == "say")
    return "'" + word + "' is an action: is 'do' missing before it?";
  if (yarn::FindConditionByName(word) != nullptr)
    return "'" + word + "' is a condition: is 'if' missing before it?";
  return "";
}

// For say this gives "say takes 1 argument (message)". Callers append what they found, such as ",
// found 0".
std::string Arity(std::string_view name, yarn::ArgKinds kinds) {
  std::string out(name);
  out += " takes " + std::to_string(kinds.size()) + (kinds.size() == 1 ? " argument" : " arguments");
  if (!kinds.empty()) {
    out += " (";
    for (size_t i = 0; i < kinds.size(); ++i) out += std::string(i > 0 ? ", " : "") + KindName(kinds[i]);
    out += ")";
  }
  return out;
}

}  // namespace

// Runs in both passes. The collecting pass parses the whole entry so that its references are
// noted, then drops it; only the emitting pass encodes it. A failure leaves through Fail, which
// does not return.
void Compiler::EntryStatement(const std::string& keyword) {
  const Token& at = tokens_[statement_];
  anyEntry_ = true;
  Entry e;
  const Token* nounToken = nullptr;
  if (keyword == "on") {
    // Taken before WordRef moves on, so that an error points at the verb. With nothing after the
    // keyword, the keyword itself is the place to report.
    const Token& verbToken = AtEnd() ? at : Peek();
    e.verb = WordRef(WordList::Verb, 32767, false);
    // Names get their numbers after the collecting pass, so the test has to wait for the emitting
    // one.
    if (pass_ == Pass::Emit && e.verb == 0)
      Fail(verbToken, "verb 0 marks automatic and continuation entries: write auto or also");
    if (!AtEnd() && !IsClauseWord(Peek())) {
      nounToken = &Peek();
      // A misspelt keyword, or an action without its do, stands where the noun goes.
      if (const std::string hint = Hint(nounToken->text); !hint.empty() && nounToken->text.size() <= 9) {
        // The word may be a real noun that only resembles a keyword, so the lookup goes first and
        // the hint is added only to its failure.
        try {
          e.noun = WordRef(WordList::Noun, 32767, false);
        } catch (const StatementError& error) {
          Fail(error.at, error.message + ": " + hint);
        }
      } else {
        e.noun = WordRef(WordList::Noun, 32767, false);
      }
    }
  } else if (keyword == "auto") {
    const Token& chance = AtEnd() ? at : Peek();
    // The chance is kept in the noun field. Values over 100 are accepted with a warning and stored
    // unchanged.
    e.noun = static_cast<int>(Number("the chance in percent", 1, 32767));
    if (e.noun > 100) Warn(chance, "a chance of " + chance.text + " is the same as 100: write auto 100");
  }
  Qualifiers(e);
  if (PeekWord("if")) {
    // Kept so that an empty list is reported at the if. A clause holding nothing but commas also
    // counts as empty.
    const Token& ifToken = Next();
    Conditions(e);
    if (e.conditions.empty()) Fail(ifToken, "if without a condition");
  }
  if (PeekWord("do") || PeekPunct(':')) {
    const Token& doToken = Next();
    Actions(e);
    if (e.actions.empty()) Fail(doToken, "do without an action");
  }
  // Conditions stops only at the end or before a do, and Actions runs to the end. Tokens are
  // therefore left over only when neither if nor do followed the head.
  if (!AtEnd()) {
    // When the leftover comes directly after the noun, the noun is the likelier culprit. In on
    // look say "Hi", once say has been read as the noun, the message blames say and not the text.
    if (nounToken != nullptr && e.qualifiers.empty() && e.conditions.empty() && e.actions.empty() &&
        &Peek() == nounToken + 1)
      if (const std::string hint = Hint(nounToken->text); !hint.empty())
        Fail(*nounToken, "'" + nounToken->text + "' stands where the noun goes: " + hint);
    std::string message = "expected if or do, found '" + Peek().text + "'";
    if (const std::string hint = Hint(Peek().text); !hint.empty()) message += ": " + hint;
    Fail(Peek(), message);
  }
  if (pass_ == Pass::Collect) return;
  std::string error;
  std::vector<int16_t> elements;
  // Fail comes before the three appends below, so the table, the line list and the entry records
  // stay in step.
  if (!EncodeEntry(e, elements, error)) Fail(at, error);
  // Must come before the insert: the table's size is then the index of this entry's first element.
  // With 40 elements written, the entry starts at 40. FillSourceMap relies on these starts.
  entryLines_.push_back({static_cast<int>(table_.size()), at.file, at.line});
  table_.insert(table_.end(), elements.begin(), elements.end());
  entries_.push_back({e, at, false});
}

// Takes qualifier clauses in whatever order they stand, keeps that order, and leaves the first
// other token to the caller.
void Compiler::Qualifiers(Entry& e) {
  while (!AtEnd()) {
    yarn::QualifierKind kind;
    if (PeekWord("prep")) {
      kind = yarn::QualifierKind::Preposition;
    } else if (PeekWord("adverb")) {
      kind = yarn::QualifierKind::Adverb;
    } else if (PeekWord("partp")) {
      kind = yarn::QualifierKind::Participle;
    } else if (PeekWord("qualifier")) {
      Next();
      // The number is stored as the finished element, without EncodeQualifier.
      e.qualifiers.push_back({static_cast<int>(Number("the qualifier element", 0, 255)), false, 0});
      continue;
    } else {
      return;
    }
    Next();
    // Participles are looked up in the preposition list; they have none of their own.
    const WordList list = kind == yarn::QualifierKind::Adverb ? WordList::Adverb : WordList::Prep;
    // Each value joined by '|' becomes a qualifier of its own, so two values after one prep push
    // two. A participle leaves after one pair and takes no '|'.
    while (true) {
      Qualifier q;
      q.element = yarn::EncodeQualifier(kind, QualifierValue(list));
      if (kind == yarn::QualifierKind::Participle) {
        // Without its noun the pair takes any second noun.
        q.hasNoun = true;
        if (!AtEnd() && !IsClauseWord(Peek())) q.noun = WordRef(WordList::Noun, 32767, false);
        e.qualifiers.push_back(q);
        break;
      }
      e.qualifiers.push_back(q);
      if (!PeekPunct('|')) break;
      Next();
    }
  }
}

// The interpreter keeps the values of six open groups.
constexpr size_t kGroupDepth = 6;

void Compiler::Conditions(Entry& e) {
  // A surplus argument is read as the next condition and is usually unknown there. The error can
  // then quote how many arguments the condition before it takes. Groups, raw numbers and control
  // codes clear this; a comma does not.
  const yarn::ConditionInfo* previous = nullptr;
  // The tokens of the open groups, innermost last: the size is the depth, and what remains at the
  // end shows where to warn.
  std::vector<const Token*> open;
  while (!AtEnd() && !PeekWord("do") && !PeekPunct(':')) {
    const Token& t = Next();
    Condition c;
    if (t.type == TokenType::Punct && t.text == ",") continue;
    if (t.type == TokenType::Punct && (t.text == "(" || t.text == ")")) {
      if (t.text == "(") {
        open.push_back(&t);
        // The new group is already counted, so the sixth passes and the seventh is reported. It
        // stays on the list so that its ')' still finds a partner.
        if (open.size() > kGroupDepth)
          Check(t, "a seventh group open at once: the interpreter keeps six; flatten the conditions");
      } else if (open.empty()) {
        Check(t, "')' closes no group: remove it, or open the group with '('");
      } else {
        open.pop_back();
      }
      // Brackets become control conditions, written even after a Check, which in an exact source
      // only warns.
      c.opcode = yarn::COND_CONTROL;
      c.argument = t.text == "(" ? yarn::CTL_OPEN : yarn::CTL_CLOSE;
      e.conditions.push_back(c);
      previous = nullptr;
      continue;
    }
    if (t.type != TokenType::Word) Fail(t, "expected a condition, found '" + t.text + "'");
    if (t.text == "group") {
      c.rawGroup = true;
      c.opcode = static_cast<int>(Number("the condition opcode", 0, yarn::kConditionOpcodeCount - 1));
      c.argument = static_cast<int>(Number("the condition argument", 0, 1023));
      e.conditions.push_back(c);
      previous = nullptr;
      continue;
    }
    // Control names are tried before condition names, so a control name wins if both tables know
    // the word.
    if (t.text == "control" || yarn::FindControlByName(t.text) >= 0) {
      c.opcode = yarn::COND_CONTROL;
      c.argument = t.text == "control" ? static_cast<int>(Number("the control code", 0, 1023))
                                       : yarn::FindControlByName(t.text);
      e.conditions.push_back(c);
      previous = nullptr;
      continue;
    }
    const yarn::ConditionInfo* info = yarn::FindConditionByName(t.text);
    // The control row of the condition table is refused by name, as control codes have their own
    // spelling above.
    if (info == nullptr || info->opcode == yarn::COND_CONTROL) {
      std::string message = "unknown condition '" + t.text + "'";
      if (previous != nullptr) message += " (" + Arity(previous->name, previous->groups) + ")";
      message += ConditionHint(t.text);
      Fail(t, message);
    }
    c.opcode = info->opcode;
    for (size_t g = 0; g < info->groups.size(); ++g) {
      // Tested before each argument is read, so g is the number already found: a condition of two
      // that stops after one reports "found 1".
      if (AtEnd() || PeekPunct(',') || PeekWord("do") || PeekPunct(':'))
        Fail(t, Arity(info->name, info->groups) + ", found " + std::to_string(g));
      const int value = Argument(info->groups[g], true);
      if (g == 0) {
        c.argument = value;
      } else {
        // Every value after the first goes to argument2, so this relies on rows having at most two
        // groups.
        c.twoGroups = true;
        c.argument2 = value;
      }
    }
    e.conditions.push_back(c);
    previous = info;
  }
  for (const Token* t : open) Warn(*t, "the group opened here is never closed: write ')' where it ends");
}

void Compiler::Actions(Entry& e) {
  while (!AtEnd()) {
    Action a;
    const Token& t = Peek();
    std::string_view name;
    yarn::ArgKinds kinds;
    // A bare text is a say without the word. Its kinds stay empty, which is how the missing ';'
    // message below tells it from a written say.
    if (PeekText()) {
      name = "say";
      a.opcode = MessageRef(MessageUse::Say, 32767);
    } else {
      Next();
      if (t.type != TokenType::Word) Fail(t, "expected an action, found '" + t.text + "'");
      if (t.text == "say") {
        name = "say";
        kinds = kSayKinds;
        if (AtEnd() || PeekPunct(';')) Fail(t, Arity(name, kinds) + ", found 0");
        // The code of the message takes the opcode's place, and the action has no arguments.
        a.opcode = MessageRef(MessageUse::Say, 32767);
      } else if (t.text == "nothing") {
        name = "nothing";
      } else {
        const yarn::OpcodeInfo* info = yarn::FindOpcodeByName(t.text);
        if (info == nullptr) Fail(t, "unknown action '" + t.text + "'" + ActionHint(t.text));
        name = info->name;
        kinds = info->args;
        a.opcode = info->opcode;
        for (size_t i = 0; i < kinds.size(); ++i) {
          if (AtEnd() || PeekPunct(';')) Fail(t, Arity(name, kinds) + ", found " + std::to_string(i));
          // These arguments are words, not values of the listed kinds: the first is a verb, the
          // others nouns.
          if (a.opcode == yarn::OP_ReplaceCommand) {
            a.args.push_back(WordRef(i == 0 ? WordList::Verb : WordList::Noun, 32767, false));
          } else {
            // Argument moves past the token, so its place is kept for the picture check.
            const Token& argument = AtEnd() ? t : Peek();
            a.args.push_back(Argument(kinds[i], false));
            if (info->Has(yarn::kShowsScene)) CheckPicture(argument, a.args.back(), 'S');
          }
        }
      }
    }
    e.actions.push_back(std::move(a));
    if (AtEnd()) break;
    if (!PeekPunct(';')) {
      if (name == "say" && kinds.empty())
        Fail(Peek(), "a ';' is missing between the message and '" + Peek().text + "'");
      if (kinds.empty())
        Fail(Peek(),
             std::string(name) + " takes no arguments: a ';' is missing before '" + Peek().text + "'");
      Fail(Peek(), Arity(name, kinds) + ": '" + Peek().text + "' is one too many, or a ';' is missing");
    }
    // A ';' at the very end is accepted, as the loop then finds nothing more. Two in a row fail,
    // since the second is read as an action.
    Next();
  }
}

}  // namespace yarnkit::compiler_detail
