// Numbers for everything the source declares without one, given out after
// the collecting pass, and the table ends written after the emitting pass.
#include <algorithm>

#include "yarnkit/compiler_impl.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit::compiler_detail {

// ---- numbering ------------------------------------------------------------

std::map<int, size_t> Compiler::CheckFixed(NamedTable& table) {
  // Maps each accepted number to the index of its owner. Names with a refused number are reported
  // and left out, so the map holds only numbers within the capacity.
  std::map<int, size_t> taken;
  for (size_t i = 0; i < table.things.size(); ++i) {
    Named& n = table.things[i];
    if (n.fixed < 0) continue;
    // Numbers start at 0: with a capacity of 100, 99 is the last one allowed.
    if (n.fixed >= table.capacity) {
      Error(n.at, std::string(table.kind) + " " + std::to_string(n.fixed) + " is beyond the capacity of " +
                      std::to_string(table.capacity) + " (0.." + std::to_string(table.capacity - 1) + ")");
      continue;
    }
    // The first declaration keeps the number, and its index lets the message name it.
    if (auto it = taken.find(n.fixed); it != taken.end()) {
      Error(n.at, std::string(table.kind) + " " + std::to_string(n.fixed) + " is already '" +
                      table.things[it->second].name + "'");
      continue;
    }
    taken[n.fixed] = i;
  }
  return taken;
}

// Gives out numbers in the order of declaration, each the lowest still free. With first 1 and 2
// fixed by another name, three names without a number get 1, 3 and 4. Changing the order of
// declarations can therefore change the numbers.
void Compiler::AssignNamed(NamedTable& table, int first, const std::set<int>& avoid) {
  std::map<int, size_t> taken = CheckFixed(table);
  // The numbers a name without a number can get: from `first` on, neither
  // the interpreter's own nor given to another name.
  int free = 0;
  // Counted before any number is given out, because the error below states the original supply and
  // not what is left.
  for (int k = first; k < table.capacity; ++k)
    if (taken.count(k) == 0 && avoid.count(k) == 0) ++free;
  int unnumbered = 0;
  for (const Named& n : table.things)
    if (n.fixed < 0) ++unnumbered;
  int next = first;
  for (Named& n : table.things) {
    if (n.fixed >= 0) continue;
    while (taken.count(next) != 0 || avoid.count(next) != 0) ++next;
    // The search above may run past the end of the table, so the limit is tested after it. One
    // error stands for all the names that remain without a number.
    if (next >= table.capacity) {
      const std::string range = "0.." + std::to_string(table.capacity - 1);
      std::string taken = first == 1 ? "0 is kept" : "";
      if (!avoid.empty()) taken += std::string(taken.empty() ? "" : ", ") + "the interpreter's own are taken";
      Error(n.at, std::string("too many of kind ") + table.kind + ": " + std::to_string(unnumbered) +
                      " declared without a number, and " + std::to_string(free) + " of " + range +
                      " are free for them" + (taken.empty() ? "" : " (" + taken + ")"));
      return;
    }
    n.number = next;
    // Only the key matters from here on; the 0 is no index of an owner.
    taken[next] = 0;
  }
}

// Messages that only describe rooms go from 52 on, so that messages 1..51,
// which an action prints with one element, are left to the others.
void Compiler::AssignMessages() {
  // Has to come before place is called, which picks its starting point by this mark.
  for (Named& m : messages_.things)
    if (descriptionNames_.count(m.name) != 0) m.description = true;
  std::set<int> taken;
  for (const auto& [number, index] : CheckFixed(messages_)) taken.insert(number);
  // Each search starts anew from 1 or 52. Ordinary messages fill the gaps below 52 first and then
  // go on above it, while descriptions never go below 52. Message 0 is never given out here.
  auto place = [&](Named& m) {
    int next = m.description ? 52 : 1;
    while (taken.count(next) != 0) ++next;
    if (next >= yarn::kMessageCapacity) {
      Error(m.at, "too many messages: the capacity is 301 (0..300)");
      return -1;
    }
    taken.insert(next);
    return next;
  };
  for (Named& m : messages_.things)
    if (m.fixed < 0) m.number = place(m);
  // An inline text names the declared message with the same text, the one
  // with the lowest number, or else a new message of its own.
  for (const Named& m : messages_.things) {
    // A message that got no number must not enter textIndex_, whose values later serve as indexes
    // into the message table.
    if (m.number < 0) continue;
    auto it = textIndex_.find(m.text);
    // If messages 7 and 3 have the same text, the text leads to 3.
    if (it == textIndex_.end() || it->second > m.number) textIndex_[m.text] = m.number;
  }
  // All uses of a text share one message, so the uses are gathered before numbering. One use as a
  // description is enough to place the text from 52 on.
  std::map<std::string, bool> inlineDescription;
  for (const Named& m : inline_) inlineDescription[m.text] = inlineDescription[m.text] || m.description;
  for (Named& m : inline_) {
    // Either a declared message has this text, or an earlier use in this loop has already numbered
    // it.
    if (textIndex_.count(m.text) != 0) continue;
    m.description = inlineDescription[m.text];
    const int n = place(m);
    if (n < 0) return;
    textIndex_[m.text] = n;
  }
}

// Numbers the words of one list, then builds the finished texts that lookups and FinishTables
// read.
void Compiler::AssignWords(WordList list) {
  const ListInfo& info = kLists[static_cast<int>(list)];
  std::vector<WordDecl>& decls = words_[static_cast<int>(list)];
  std::map<int, size_t> taken;
  for (size_t i = 0; i < decls.size(); ++i) {
    WordDecl& d = decls[i];
    if (d.fixed < 0) continue;
    if (taken.count(d.fixed) != 0) {
      Error(d.at, std::string(info.keyword) + " " + std::to_string(d.fixed) + " is given twice");
      continue;
    }
    taken[d.fixed] = i;
  }
  // Starts at 1 for verbs and nouns and at 2 for prepositions and adverbs, which leaves the blank
  // entries below free.
  int next = info.first;
  for (WordDecl& d : decls) {
    if (d.fixed >= 0) continue;
    while (taken.count(next) != 0) ++next;
    if (next >= info.capacity) {
      Error(d.at,
            std::string("too many ") + info.plural + ": the capacity is " + std::to_string(info.capacity));
      // Leaves before the texts are built, as a word without a number would index them with -1.
      return;
    }
    d.number = next;
    taken[next] = 0;
  }
  // A last statement can stretch the list past its highest word: with word 12 and a last of 20,
  // the list gets 21 texts, 0 to 20. With neither, it is empty.
  int last = lasts_.count(info.plural) ? lasts_[info.plural] : -1;
  for (const WordDecl& d : decls) last = std::max(last, d.number);
  std::vector<std::string>& texts = wordTexts_[static_cast<int>(list)];
  texts.assign(static_cast<size_t>(last + 1), "");
  // Entries that carry no word of their own: 0 means none everywhere, and a
  // qualifier value of 1 also accepts a command without the word.
  const int blank = info.first;
  // Covers 0 for verbs and nouns, 0 and 1 for the other two lists. The declared texts are written
  // afterwards, so a word fixed at such a number replaces the blank.
  for (int i = 0; i < blank && i <= last; ++i) texts[static_cast<size_t>(i)] = ",,";
  for (const WordDecl& d : decls) texts[static_cast<size_t>(d.number)] = d.text;
}

void Compiler::AssignNumbers() {
  // These numbers are only kept from being given out. A name that fixes one of them itself is not
  // refused by CheckFixed.
  std::set<int> builtinFlags, builtinVars;
  for (const BuiltinName& b : BuiltinFlags()) builtinFlags.insert(b.number);
  for (const BuiltinName& b : BuiltinVars()) builtinVars.insert(b.number);
  AssignNamed(rooms_, 1, {});
  // Items alone may be given 0; the other named tables start at 1.
  AssignNamed(items_, 0, {});
  AssignNamed(flags_, 1, builtinFlags);
  AssignNamed(vars_, 1, builtinVars);
  AssignMessages();
  for (int l = 0; l < 4; ++l) AssignWords(static_cast<WordList>(l));
  // The tables' ends, for the checks of the emitting pass.
  auto last = [&](const char* table, const NamedTable& named) {
    int n = lasts_.count(table) ? lasts_[table] : -1;
    for (const Named& t : named.things) n = std::max(n, t.number);
    return n;
  };
  lastRoom_ = std::max(0, last("rooms", rooms_));  // room 0 is in every database
  lastItem_ = last("items", items_);
  lastMessage_ = last("messages", messages_);
  // New inline messages are not in messages_, so their numbers are found only through the text
  // index.
  for (const auto& [text, index] : textIndex_) lastMessage_ = std::max(lastMessage_, index);
}

void Compiler::FillSourceMap(yarn::SourceMap& map) const {
  map = yarn::SourceMap{};
  map.source = MapFileName(0);
  // The main file is file 0 and is not listed here, so the first include is file 1 in the entries
  // below.
  for (size_t f = 1; f < files_.size(); ++f) map.includes.push_back(MapFileName(static_cast<int>(f)));
  // A raw statement may hold several entries: each takes the statement's line.
  size_t statement = 0;
  // Pieces and statements both run in rising order of elements, so one forward walk pairs them.
  // With statements starting at 0 and 40, pieces at 0 and 12 belong to the first and a piece at 40
  // to the second.
  for (const TablePiece& piece : SplitTable(table_)) {
    while (statement + 1 < entryLines_.size() && entryLines_[statement + 1].first <= piece.start) ++statement;
    const EntryLine at = statement < entryLines_.size() ? entryLines_[statement] : EntryLine{};
    map.entries.push_back({piece.entryNumber, piece.start, at.line, at.file});
  }
  auto names = [](const NamedTable& table, std::map<int, std::string>& out) {
    // The interpreter's own flags and variables (declared on no line) are known anyway.
    for (const Named& n : table.things)
      if (n.number >= 0 && !n.name.empty() && n.at.line > 0) out[n.number] = n.name;
  };
  names(rooms_, map.rooms);
  names(items_, map.items);
  names(messages_, map.messages);
  names(flags_, map.flags);
  names(vars_, map.vars);
}

void Compiler::FinishTables() {
  auto& db = world_.db;
  auto& h = db.header;
  // The highest of three: the last statement, the value passed in and the declared numbers. A last
  // statement can thus raise the end of a table but never cut off what is declared.
  auto lastOf = [&](const std::string& table, const NamedTable* named, int fromHeader) {
    int last = lasts_.count(table) ? lasts_[table] : -1;
    last = std::max(last, fromHeader);
    if (named != nullptr)
      for (const Named& n : named->things) last = std::max(last, n.number);
    return static_cast<int16_t>(last);
  };
  h.MaxRoom = lastOf("rooms", &rooms_, -1);
  h.MaxItem = lastOf("items", &items_, -1);
  int lastMessage = lastOf("messages", &messages_, -1);
  for (const auto& [text, index] : textIndex_) lastMessage = std::max(lastMessage, index);
  h.MaxMessage = static_cast<int16_t>(lastMessage);
  // Declared texts go in first. The text index then fills only slots still empty, which adds the
  // inline messages and overwrites nothing.
  for (const Named& m : messages_.things) db.Messages[static_cast<size_t>(m.number)] = m.text;
  for (const auto& [text, index] : textIndex_)
    if (db.Messages[static_cast<size_t>(index)].empty()) db.Messages[static_cast<size_t>(index)] = text;
  // These three have no named table; the header already carries the end reached so far.
  h.MaxSubstitution = lastOf("substitutions", nullptr, h.MaxSubstitution);
  h.MaxPictureOverlay = lastOf("overlays", nullptr, h.MaxPictureOverlay);
  h.MaxSpareValue = lastOf("spares", nullptr, h.MaxSpareValue);

  auto copyWords = [&](WordList list, yarn::TextTableId id) {
    const auto& texts = wordTexts_[static_cast<int>(list)];
    // The header keeps the last index and not the count, so an empty list gives -1.
    h.*yarn::TextTableOf(id).last = static_cast<int16_t>(static_cast<int>(texts.size()) - 1);
    const std::span<std::string> table = db.Texts(id);
    for (size_t i = 0; i < texts.size(); ++i) table[i] = texts[i];
  };
  copyWords(WordList::Verb, yarn::TextTableId::Verbs);
  copyWords(WordList::Noun, yarn::TextTableId::Nouns);
  copyWords(WordList::Prep, yarn::TextTableId::Prepositions);
  copyWords(WordList::Adverb, yarn::TextTableId::Adverbs);

  // Without a start statement the game begins in the lowest room from 1 up: with rooms 5, 3 and 8,
  // in room 3. If there is none, it is room 0.
  if (!startGiven_) {
    int lowest = -1;
    for (const Named& r : rooms_.things)
      if (r.number >= 1 && (lowest < 0 || r.number < lowest)) lowest = r.number;
    h.StartRoom = static_cast<int16_t>(lowest < 0 ? 0 : lowest);
  }

  // A table of exactly the capacity still fits. A longer one is reported at the last token, as no
  // single statement is to blame, and nothing is copied.
  if (table_.size() > static_cast<size_t>(yarn::kActionTableCapacity)) {
    Error(tokens_.back(), "the action table takes " + std::to_string(table_.size()) +
                              " elements, more than its capacity of 8000");
    return;
  }
  std::copy(table_.begin(), table_.end(), db.ActionTable.begin());
  // 40 elements give 39, and a game without entries gives -1.
  h.MaxActionWord = static_cast<int16_t>(static_cast<int>(table_.size()) - 1);
}

}  // namespace yarnkit::compiler_detail
