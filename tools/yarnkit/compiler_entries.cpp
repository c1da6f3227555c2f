// Action-table entries in the source:
//   on VERB [NOUN] qualifiers [if conditions] [do actions]
//   auto CHANCE qualifiers [if ...] [do ...]
//   also qualifiers [if ...] [do ...]
#include "engine/encoding.h"
#include "engine/opcode_table.h"
#include "yarnkit/compiler_impl.h"

namespace yarnkit::compiler_detail {

namespace {

bool IsClauseWord(const Token& t) {
  if (t.type == TokenType::Punct) return t.text == ":";
  return t.text == "prep" || t.text == "adverb" || t.text == "partp" || t.text == "qualifier" ||
         t.text == "if" || t.text == "do";
}

const char* KindName(char kind) {
  switch (kind) {
    case 'i':
      return "item";
    case 'w':
      return "word";
    case 'v':
      return "var";
    case 'f':
    case 'g':
      return "flag";
    case 'r':
      return "room";
    case 'c':
      return "message";
    case 'F':
      return "function";
    default:
      return "number";
  }
}

std::string Arity(std::string_view name, std::string_view kinds) {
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

void Compiler::EntryStatement(const std::string& keyword) {
  const Token& at = tokens_[statement_];
  Entry e;
  if (keyword == "on") {
    const Token& verbToken = AtEnd() ? at : Peek();
    e.verb = WordRef(WordList::Verb, 32767, false);
    if (pass_ == Pass::Emit && e.verb == 0)
      Fail(verbToken, "verb 0 marks automatic and continuation entries: write auto or also");
    if (!AtEnd() && !IsClauseWord(Peek())) e.noun = WordRef(WordList::Noun, 32767, false);
  } else if (keyword == "auto") {
    e.noun = static_cast<int>(Number("the chance in percent", 1, 32767));
  }
  Qualifiers(e);
  if (PeekWord("if")) {
    const Token& ifToken = Next();
    Conditions(e);
    if (e.conditions.empty()) Fail(ifToken, "if without a condition");
  }
  if (PeekWord("do") || PeekPunct(':')) {
    const Token& doToken = Next();
    Actions(e);
    if (e.actions.empty()) Fail(doToken, "do without an action");
  }
  if (!AtEnd()) Fail(Peek(), "expected if or do, found '" + Peek().text + "'");
  if (pass_ == Pass::Collect) return;
  std::string error;
  std::vector<int16_t> elements;
  if (!EncodeEntry(e, elements, error)) Fail(at, error);
  table_.insert(table_.end(), elements.begin(), elements.end());
}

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
      e.qualifiers.push_back({static_cast<int>(Number("the qualifier element", 0, 255)), false, 0});
      continue;
    } else {
      return;
    }
    Next();
    const WordList list = kind == yarn::QualifierKind::Adverb ? WordList::Adverb : WordList::Prep;
    while (true) {
      Qualifier q;
      q.element = yarn::EncodeQualifier(kind, QualifierValue(list));
      if (kind == yarn::QualifierKind::Participle) {
        if (!AtEnd() && !IsClauseWord(Peek())) {
          q.hasNoun = true;
          q.noun = WordRef(WordList::Noun, 32767, false);
        }
        e.qualifiers.push_back(q);
        break;
      }
      e.qualifiers.push_back(q);
      if (!PeekPunct('|')) break;
      Next();
    }
  }
}

void Compiler::Conditions(Entry& e) {
  const yarn::ConditionInfo* previous = nullptr;
  while (!AtEnd() && !PeekWord("do") && !PeekPunct(':')) {
    const Token& t = Next();
    Condition c;
    if (t.type == TokenType::Punct && t.text == ",") continue;
    if (t.type == TokenType::Punct && (t.text == "(" || t.text == ")")) {
      c.opcode = yarn::COND_CONTROL;
      c.argument = t.text == "(" ? yarn::CTL_OPEN : yarn::CTL_CLOSE;
      e.conditions.push_back(c);
      previous = nullptr;
      continue;
    }
    if (t.type != TokenType::Word) Fail(t, "expected a condition, found '" + t.text + "'");
    if (t.text == "group") {
      c.rawGroup = true;
      c.opcode = static_cast<int>(Number("the condition opcode", 0, 31));
      c.argument = static_cast<int>(Number("the condition argument", 0, 1023));
      e.conditions.push_back(c);
      previous = nullptr;
      continue;
    }
    if (t.text == "control" || yarn::FindControlByName(t.text) >= 0) {
      c.opcode = yarn::COND_CONTROL;
      c.argument = t.text == "control" ? static_cast<int>(Number("the control code", 0, 1023))
                                       : yarn::FindControlByName(t.text);
      e.conditions.push_back(c);
      previous = nullptr;
      continue;
    }
    const yarn::ConditionInfo* info = yarn::FindConditionByName(t.text);
    if (info == nullptr || info->opcode == yarn::COND_CONTROL) {
      std::string message = "unknown condition '" + t.text + "'";
      if (previous != nullptr) message += " (" + Arity(previous->name, previous->groups) + ")";
      Fail(t, message);
    }
    c.opcode = info->opcode;
    for (size_t g = 0; g < info->groups.size(); ++g) {
      if (AtEnd() || PeekPunct(',') || PeekWord("do") || PeekPunct(':'))
        Fail(t, Arity(info->name, info->groups) + ", found " + std::to_string(g));
      const int value = Argument(info->groups[g], true);
      if (g == 0) {
        c.argument = value;
      } else {
        c.twoGroups = true;
        c.argument2 = value;
      }
    }
    e.conditions.push_back(c);
    previous = info;
  }
}

void Compiler::Actions(Entry& e) {
  while (!AtEnd()) {
    Action a;
    const Token& t = Peek();
    std::string_view name;
    std::string_view kinds;
    if (PeekText()) {
      name = "say";
      a.opcode = MessageRef(MessageUse::Say, 32767);
    } else {
      Next();
      if (t.type != TokenType::Word) Fail(t, "expected an action, found '" + t.text + "'");
      if (t.text == "say") {
        name = "say";
        kinds = "c";
        if (AtEnd() || PeekPunct(';')) Fail(t, Arity(name, kinds) + ", found 0");
        a.opcode = MessageRef(MessageUse::Say, 32767);
      } else if (t.text == "nothing") {
        name = "nothing";
      } else {
        const yarn::OpcodeInfo* info = yarn::FindOpcodeByName(t.text);
        if (info == nullptr) Fail(t, "unknown action '" + t.text + "'");
        name = info->name;
        kinds = info->args;
        a.opcode = info->opcode;
        for (size_t i = 0; i < kinds.size(); ++i) {
          if (AtEnd() || PeekPunct(';')) Fail(t, Arity(name, kinds) + ", found " + std::to_string(i));
          if (a.opcode == yarn::OP_ReplaceCommand) {
            a.args.push_back(WordRef(i == 0 ? WordList::Verb : WordList::Noun, 32767, false));
          } else {
            a.args.push_back(Argument(kinds[i], false));
          }
        }
      }
    }
    e.actions.push_back(std::move(a));
    if (AtEnd()) break;
    if (!PeekPunct(';'))
      Fail(Peek(), Arity(name, kinds) + ": '" + Peek().text + "' is one too many, or a ';' is missing");
    Next();
  }
}

}  // namespace yarnkit::compiler_detail
