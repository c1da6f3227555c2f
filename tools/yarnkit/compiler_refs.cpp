// References in the source: names, numbers, words and inline messages, each
// resolved to the number that the tables hold. In the collecting pass
// nothing is resolved yet and every reference stands for 0.
#include <cctype>
#include <cstdio>

#include "yarnkit/compiler_impl.h"
#include "yarnkit/entry_text.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit::compiler_detail {

namespace {

// Callers test the result for >= 0, so -1 means an ordinary word that still has to be looked up,
// and the three constants must not be negative.
int SpecialArgument(const std::string& text) {
  if (text == "$noun") return kNounArgument;
  if (text == "$noun2") return kSecondNounArgument;
  if (text == "$with") return kWithArgument;
  return -1;
}

const char* ListName(WordList list) {
  switch (list) {
    case WordList::Verb:
      return "verb";
    case WordList::Noun:
      return "noun";
    case WordList::Prep:
      return "preposition";
    case WordList::Adverb:
      return "adverb";
  }
  return "";
}

std::string Range(long lo, long hi) {
  return std::to_string(lo) + ".." + std::to_string(hi);
}

}  // namespace

// byName holds an index into table.things, and the result is the number stored there, not that
// index. The pass is tested first because failing here while collecting would reject a name that
// is defined further down the source.
int Compiler::Lookup(NamedTable& table, const Token& at) {
  if (pass_ == Pass::Collect) return 0;
  auto it = table.byName.find(at.text);
  if (it == table.byName.end()) {
    std::string message = std::string("unknown ") + table.kind + " '" + at.text + "'";
    // The first near match in the map's order becomes the one suggestion.
    for (const auto& [name, index] : table.byName)
      if (NearlyTheSame(at.text, name)) {
        message += ": did you mean '" + name + "'?";
        break;
      }
    // Fail has to leave the function, since the code below uses an iterator that is end() here.
    Fail(at, message);
  }
  // Recorded after the failure test, so the list holds resolved names with the place of each use.
  // References written as numbers do not pass through here.
  referenced_.push_back({table.kind, at.text, at.file, at.line, at.column, ""});
  return table.things[it->second].number;
}

int Compiler::RoomRef(long lo, long hi) {
  if (PeekNumber()) return static_cast<int>(Number("the room number", lo, hi));
  const Token& t = ExpectWord("a room");
  if (t.text == "nowhere") return 0;
  if (!IsIdentifier(t.text)) Fail(t, "expected a room, found '" + t.text + "'");
  const int n = Lookup(rooms_, t);
  // A written number had its range checked by Number, but a name's number is known only after
  // Lookup, so it is tested here.
  if (n < lo || n > hi) Fail(t, "room " + std::to_string(n) + " is outside " + Range(lo, hi) + " here");
  return n;
}

int Compiler::ItemRef(long lo, long hi, bool specials) {
  if (PeekNumber()) return static_cast<int>(Number("the item number", lo, hi));
  const Token& t = ExpectWord("an item");
  // The $ words are tried before the identifier test and Lookup, so they are not searched for as
  // item names.
  if (specials && SpecialArgument(t.text) >= 0) return SpecialArgument(t.text);
  if (!IsIdentifier(t.text)) Fail(t, "expected an item, found '" + t.text + "'");
  return Lookup(items_, t);
}

int Compiler::FlagRef(long hi, bool specials) {
  if (PeekNumber()) return static_cast<int>(Number("the flag number", 0, hi));
  const Token& t = ExpectWord("a flag");
  if (specials && SpecialArgument(t.text) >= 0) return SpecialArgument(t.text);
  if (!IsIdentifier(t.text)) Fail(t, "expected a flag, found '" + t.text + "'");
  return Lookup(flags_, t);
}

int Compiler::VarRef(long hi) {
  if (PeekNumber()) return static_cast<int>(Number("the variable number", 0, hi));
  const Token& t = ExpectWord("a variable");
  if (!IsIdentifier(t.text)) Fail(t, "expected a variable, found '" + t.text + "'");
  return Lookup(vars_, t);
}

// A word names the entry that the player's word would select: the first
// entry that lists it, and for nouns the first above entry 0.
int Compiler::WordRef(WordList list, long hi, bool specials) {
  if (PeekNumber())
    return static_cast<int>(Number((std::string("the ") + ListName(list) + " number").c_str(), 0, hi));
  const Token& t = ExpectWord(ListName(list));
  if (specials && SpecialArgument(t.text) >= 0) return SpecialArgument(t.text);
  // These keywords are taken before the vocabulary is searched. For verbs and nouns "none" has no
  // such meaning and goes on as an ordinary word.
  if (t.text == "any") return 0;
  if (t.text == "none" && (list == WordList::Prep || list == WordList::Adverb)) return 1;
  std::string word = t.text;
  // The cast keeps a byte above 127 from reaching toupper as a negative value, which is undefined.
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The form of the word is tested ahead of the pass, so a malformed word fails while collecting
  // too, but an unknown one is reported only once words are resolved.
  if (!IsReferenceWord(word))
    Fail(t, std::string("expected a ") + ListName(list) + " word, found '" + t.text + "'");
  if (pass_ == Pass::Collect) return 0;
  const auto& texts = wordTexts_[static_cast<int>(list)];
  const int found =
      FindWordEntry(texts, static_cast<int>(texts.size()) - 1, word, list == WordList::Noun ? 1 : 0);
  if (found < 0) {
    std::string message = std::string("unknown ") + ListName(list) + " word '" + word + "'";
    for (const std::string& entry : texts) {
      for (const std::string& w : WordElements(entry))
        if (NearlyTheSame(word, w)) {
          message += ": did you mean " + w + "?";
          break;
        }
      // The inner break leaves one entry's words, not the loop over entries. A message without a
      // suggestion ends in a quote mark, so a final "?" shows that one was added.
      if (message.back() == '?') break;
    }
    Fail(t, message);
  }
  // With the limit 63 that QualifierValue passes, a verb found in entry 64 fails as "verb 64 is
  // above 63 here".
  if (found > hi)
    Fail(t, std::string(ListName(list)) + " " + std::to_string(found) + " is above " + std::to_string(hi) +
                " here");
  return found;
}

int Compiler::QualifierValue(WordList list) {
  return WordRef(list, 63, false);
}

// The collecting pass queues the text with its place and whether it is a description; a text met
// twice is queued twice. Afterwards at() throws for a text the index lacks, so a text met then
// must also have been met while collecting.
int Compiler::InlineMessage(const std::string& text, MessageUse use, const Token& at) {
  if (pass_ == Pass::Collect) {
    Named m;
    m.text = text;
    m.at = at;
    m.description = use == MessageUse::Description;
    inline_.push_back(m);
    return 0;
  }
  return MessageCode(textIndex_.at(text), use, 32767, at);
}

int Compiler::MessageCode(int index, MessageUse use, long hi, const Token& at) {
  if (pass_ == Pass::Collect) return 0;
  if (index > lastMessage_)
    Check(at, "message " + std::to_string(index) + " is not in the message table (messages 0.." +
                  std::to_string(lastMessage_) + ")");
  long code = 0;
  if (use == MessageUse::Description) {
    code = yarn::DescriptionOfMessage(index);
  } else {
    if (use == MessageUse::Say && index == 0)
      Fail(at, "message 0 cannot be printed by an action (code 0 does nothing)");
    code = yarn::CodeOfMessage(index);
  }
  // hi limits the code, not the message number, and is tested while the code is still a long,
  // before the cast to int.
  if (code > hi)
    Fail(at, "message " + std::to_string(index) + " gives the code " + std::to_string(code) + ", above " +
                 std::to_string(hi));
  return static_cast<int>(code);
}

int Compiler::MessageRef(MessageUse use, long hi) {
  // Taken before anything is consumed, so errors point at the start of the reference. At the end
  // of the tokens the last one consumed stands in, which needs pos_ to be at least 1.
  const Token& at = AtEnd() ? tokens_[pos_ - 1] : Peek();
  if (PeekText()) {
    const std::string text = Text("the message");
    WarnBlankRuns(at, text);
    if (pass_ == Pass::Collect) return InlineMessage(text, use, at);
    // InlineMessage would apply 32767 here, whereas this caller's hi may be lower, such as 1023 in
    // a condition.
    return MessageCode(textIndex_.at(text), use, hi, at);
  }
  if (PeekWord("code")) {
    // A written code skips MessageCode, so it is not compared with the message table.
    Next();
    // A room's description code may be any value the database can hold.
    return static_cast<int>(Number("the message code", use == MessageUse::Description ? -32768 : 0, hi));
  }
  if (PeekNumber()) return MessageCode(static_cast<int>(Number("the message number", 0, 32767)), use, hi, at);
  const Token& t = ExpectWord("a message");
  if (!IsIdentifier(t.text)) Fail(t, "expected a message, found '" + t.text + "'");
  if (pass_ == Pass::Collect) {
    // For named messages this is the counterpart of the description mark that InlineMessage sets.
    if (use == MessageUse::Description) descriptionNames_.insert(t.text);
    return 0;
  }
  return MessageCode(Lookup(messages_, t), use, hi, at);
}

// Picture numbers name files by their last three digits of n + 1000.
void Compiler::CheckPicture(const Token& at, long number, char letter) {
  if (number >= 0 && number <= 999) return;
  char name[16];
  // Adding 1000 before the second remainder keeps negative numbers in range: 1005 gives "005", and
  // -1 gives -1 + 1000 = 999.
  std::snprintf(name, sizeof name, "%c%03ld.PAK", letter, ((number % 1000) + 1000) % 1000);
  Warn(at, "picture " + std::to_string(number) + " loads " + name + ": picture numbers go from 0 to 999");
}

// Arguments of conditions and actions. A room, item, flag or variable that
// the tables do not hold stops the game when the entry runs.
int Compiler::Argument(yarn::ArgKind kind, bool inCondition) {
  using yarn::ArgKind;
  const long hi = inCondition ? 1023 : 32767;
  const Token& at = AtEnd() ? tokens_[pos_ - 1] : Peek();
  // The table checks wait for this pass because a name stands for 0 while collecting: in a game
  // without items, lastItem_ is below 0 and even that 0 would be reported.
  const bool emit = pass_ == Pass::Emit;
  switch (kind) {
    case ArgKind::Item: {
      const int v = ItemRef(0, hi, true);
      if (emit && v > lastItem_ && !yarn::IsCommandArgument(v))
        Check(at, "item " + std::to_string(v) + " is not in the item table (" +
                      (lastItem_ < 0 ? std::string("the game has no items")
                                     : "items 0.." + std::to_string(lastItem_)) +
                      ")");
      return v;
    }
    case ArgKind::Word:
      return WordRef(WordList::Noun, hi, true);
    case ArgKind::ItemFlag:
    case ArgKind::Flag: {
      // ItemFlag accepts the $ words and Flag does not, so the check below lets command arguments
      // through for ItemFlag alone.
      const int v = FlagRef(hi, kind == ArgKind::ItemFlag);
      if (emit && v >= yarn::kFlagCount && !(kind == ArgKind::ItemFlag && yarn::IsCommandArgument(v)))
        Check(at, "flag " + std::to_string(v) + " is outside the flags 0.." +
                      std::to_string(yarn::kFlagCount - 1));
      return v;
    }
    case ArgKind::Var: {
      const int v = VarRef(hi);
      if (emit && v >= yarn::kVarCount)
        Check(at, "variable " + std::to_string(v) + " is outside the variables 0.." +
                      std::to_string(yarn::kVarCount - 1));
      return v;
    }
    case ArgKind::Room: {
      const int v = RoomRef(0, hi);
      if (emit && v > lastRoom_)
        Check(at, "room " + std::to_string(v) + " is not in the room table (rooms 0.." +
                      std::to_string(lastRoom_) + ")");
      return v;
    }
    case ArgKind::Code:
      // The same kind means a room description's code in a condition and an ordinary message code
      // in an action.
      return MessageRef(inCondition ? MessageUse::Description : MessageUse::Code, hi);
    case ArgKind::Number:
    case ArgKind::Function:
    case ArgKind::Control:
      break;
  }
  return static_cast<int>(Number("a number", 0, hi));
}

}  // namespace yarnkit::compiler_detail
