// The compiler's driver, its token helpers and the declarations of the
// source: header, vocabulary, messages, rooms, items, flags and variables.
#include "yarnkit/compiler.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "world/writer.h"
#include "yarnkit/compiler_impl.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

// Turns source text into a World by walking one token list twice. The Collect pass gathers names,
// word lists and table sizes; numbers are then assigned, and the Emit pass reads the same
// statements again and writes the tables. Both passes run the same statement methods, which test
// pass_ to decide what to store, so declarations must be met in the same order each time. A bad
// statement throws StatementError, which RunPass records before it goes on with the next
// statement, while errors from one stage keep the next from starting.
std::string CompileError::Text() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

// The info is filled even when compiling fails, the source map only on success. A failure during
// or after the emitting pass can leave world partly filled, since that pass writes into it
// directly.
bool Compile(std::string_view source, std::string_view fileName, yarn::World& world,
             std::vector<CompileError>& errors, yarn::SourceMap* map, const CompileInput* input,
             CompileInfo* info) {
  compiler_detail::Compiler compiler(source, fileName, world, errors, input ? *input : CompileInput{});
  const bool compiled = compiler.Run();
  if (info != nullptr) compiler.FillInfo(*info);
  if (!compiled) return false;
  if (map != nullptr) compiler.FillSourceMap(*map);
  return true;
}

namespace compiler_detail {

namespace {

constexpr const auto& kDirections = yarn::kDirectionWords;
// Names that no declaration may take, because the grammar gives some of them a meaning where a
// name could stand: after an item's `at`, `carried` is tested before any room is looked up, and
// `chr` begins a text.
const std::set<std::string> kReservedNames = {"carried", "nowhere", "any", "none", "code", "chr"};

// The one wording for a text over the limit, whether written out or made
// from a room's name.
std::string TooLongText(const std::string& text) {
  return "the text has " + std::to_string(text.size()) + " characters, more than " +
         std::to_string(yarn::kMaxTextLength);
}

// A long name in a message: its start.
std::string Shortened(const std::string& name) {
  constexpr size_t kShown = 40;
  return name.size() <= kShown ? name : name.substr(0, kShown) + "...";
}

}  // namespace

Compiler::Compiler(std::string_view source, std::string_view fileName, yarn::World& world,
                   std::vector<CompileError>& errors, const CompileInput& input)
    : fileName_(fileName), input_(input), world_(world), errors_(errors) {
  // The main file takes slot 0 of these lists. A token carries its file's index, which Error and
  // Warn use to name the place.
  files_.push_back(fileName_);
  filePaths_.push_back(NormalPath(fileName_));
  fileRoots_.push_back(FolderOf(filePaths_.front()));
  std::vector<int> open{0};
  tokens_ = LexFile(source, 0, open);
  rooms_ = {"room", yarn::kRoomCapacity, {}, {}};
  items_ = {"item", yarn::kItemCapacity, {}, {}};
  messages_ = {"message", yarn::kMessageCapacity, {}, {}};
  flags_ = {"flag", yarn::kFlagCount, {}, {}};
  vars_ = {"var", yarn::kVarCount, {}, {}};
  for (const BuiltinName& b : BuiltinFlags()) Declare(flags_, Token{}, std::string(b.name), b.number);
  for (const BuiltinName& b : BuiltinVars()) Declare(vars_, Token{}, std::string(b.name), b.number);
  // Checks of the whole game are reported at the main file's first statement.
  firstToken_ = Token{};
  for (const Token& t : tokens_)
    if (t.file == 0 && t.type != TokenType::End) {
      firstToken_ = t;
      break;
    }
  if (firstToken_.line == 0) firstToken_.line = 1;
  firstToken_.column = 1;
  // Found at the start of any statement, the word switches the whole game, including the
  // statements above it.
  for (const Token& t : tokens_)
    if (t.statementStart && t.type == TokenType::Word && t.text == "exact") exact_ = true;
}

// Each stage relies on the one before having left no errors. In particular, the emitting pass
// matches declarations by order alone, which works only if collecting declared them all. The
// checks after it run without stopping in between, so their reports can gather in one compile.
bool Compiler::Run() {
  if (HasErrors()) return false;
  RunPass(Pass::Collect);
  if (HasErrors()) return false;
  AssignNumbers();
  if (HasErrors()) return false;
  RunPass(Pass::Emit);
  if (HasErrors()) return false;
  CheckEntries();
  CheckWords();
  FinishTables();
  CheckGame();
  return !HasErrors();
}

// Warnings share the list with errors and do not stop a compile, so only the entries not marked as
// warnings count.
bool Compiler::HasErrors() const {
  return std::any_of(errors_.begin(), errors_.end(), [](const CompileError& e) { return !e.warning; });
}

void Compiler::Error(const Token& at, const std::string& message) {
  errors_.push_back({files_[static_cast<size_t>(at.file)], at.line, at.column, message, false});
}

// Both passes run the same statements, so a warning is kept only in the emitting one; otherwise it
// would be listed twice.
void Compiler::Warn(const Token& at, const std::string& message) {
  if (pass_ == Pass::Emit)
    errors_.push_back({files_[static_cast<size_t>(at.file)], at.line, at.column, message, true});
}

// For values the database can hold but a game should not use. Normally Fail throws and the second
// line is not reached; under `exact` the value is accepted with a warning.
void Compiler::Check(const Token& at, const std::string& message) {
  if (!exact_) Fail(at, message);
  Warn(at, message);
}

void Compiler::Fail(const Token& at, const std::string& message) {
  // A statement's keyword that begins an indented line was read as a
  // continuation of the statement above: say that, not what the statement
  // above made of it. (prep and adverb also begin an entry's clauses.)
  const Token* first = tokens_.data();
  // The address tests come first because the token may be a copy from outside tokens_, and the
  // first token has none before it; only then may (&at - 1) be read.
  if (&at > first && &at < first + tokens_.size() && !at.statementStart && at.type == TokenType::Word &&
      (&at - 1)->line < at.line && IsStatementKeyword(at.text) && at.text != "prep" && at.text != "adverb")
    throw StatementError{at, "'" + at.text +
                                 "' begins a statement, but its line is indented, so it continues the "
                                 "statement above: write it at the start of the line"};
  throw StatementError{at, message};
}

void Compiler::RunPass(Pass pass) {
  // The positions and counters start afresh so that the second pass counts declarations and
  // numbers entries just as the first did. A new counter or seen list that both passes use must be
  // reset here too.
  pass_ = pass;
  pos_ = 0;
  roomsSeen_ = itemsSeen_ = messagesSeen_ = flagsSeen_ = varsSeen_ = 0;
  for (size_t& n : wordsSeen_) n = 0;
  substitutionsSeen_.clear();
  overlaysSeen_.clear();
  sparesSeen_.clear();
  if (pass == Pass::Emit) {
    // The world starts as the loader leaves it before reading a file.
    world_ = yarn::World{};
    for (size_t d = 0; d < kDirections.size(); ++d) world_.db.DirectionNames[d] = kDirections[d];
    auto& h = world_.db.header;
    // Defaults for a source that leaves these statements out; Header overwrites them later in this
    // pass. The version is stored times 100, so 100 is 1.0.
    h.DatabaseVersion = 100;
    h.InitialCarryLimit = 10;
    h.StartRoom = 1;
    table_.clear();
  }
  // The list must end in an End token, since this loop and the token helpers have no other bound.
  while (tokens_[pos_].type != TokenType::End) {
    statement_ = pos_;
    try {
      Statement();
    } catch (const StatementError& e) {
      Error(e.at, e.message);
      // Passes at least one token, so the loop cannot stall, then skips to the start of the next
      // statement. One bad statement thus gives one report and the ones after it are still read.
      if (pos_ == statement_) ++pos_;
      while (!AtEnd()) ++pos_;
    }
  }
}

void Compiler::Statement() {
  // The keyword is consumed here and the chosen method reads the rest. ExpectEnd then refuses
  // whatever that method left over, so a clause it does not know cannot pass unnoticed.
  const Token& first = Next();
  if (first.type != TokenType::Word)
    Fail(first, "a statement begins with a keyword, not '" + first.text + "'");
  const std::string& k = first.text;
  if (k == "game" || k == "version" || k == "carry_limit" || k == "start" || k == "treasure" ||
      ReservedHeaderMember(k) != nullptr) {
    Header(k);
  } else if (k == "last") {
    Last();
  } else if (k == "verb") {
    WordListStatement(WordList::Verb);
  } else if (k == "noun") {
    WordListStatement(WordList::Noun);
  } else if (k == "prep") {
    WordListStatement(WordList::Prep);
  } else if (k == "adverb") {
    WordListStatement(WordList::Adverb);
  } else if (k == "substitute") {
    Substitution();
  } else if (k == "message") {
    MessageStatement();
  } else if (k == "room") {
    RoomStatement();
  } else if (k == "item") {
    ItemStatement();
  } else if (k == "flag") {
    FlagOrVar(flags_);
  } else if (k == "var") {
    FlagOrVar(vars_);
  } else if (k == "overlay") {
    Overlay();
  } else if (k == "spare") {
    Spare();
  } else if (k == "raw") {
    Raw();
  } else if (k == "on" || k == "auto" || k == "also") {
    EntryStatement(k);
  } else if (k == "exact") {
    // Read before the passes: it changes how both of them work.
  } else {
    Fail(first, "unknown statement '" + k + "'" + StatementHint(k));
  }
  ExpectEnd();
}

// ---- tokens -------------------------------------------------------------

const Token& Compiler::Peek(size_t ahead) const {
  size_t at = pos_;
  // Looking ahead stops at End rather than running off the list, but it does cross into the next
  // statement; callers that mind must test AtEnd or statementStart.
  for (size_t n = 0; n < ahead && tokens_[at].type != TokenType::End; ++n) ++at;
  return tokens_[at];
}

const Token& Compiler::Next() {
  const Token& t = tokens_[pos_];
  // End is not passed, so further calls return it again.
  if (t.type != TokenType::End) ++pos_;
  return t;
}

bool Compiler::AtEnd() const {
  const Token& t = tokens_[pos_];
  // A statement runs until a token that starts another. Its own first token carries the same mark,
  // hence the comparison with statement_.
  return t.type == TokenType::End || (t.statementStart && pos_ != statement_);
}

bool Compiler::PeekWord(const char* word) const {
  return !AtEnd() && Peek().type == TokenType::Word && Peek().text == word;
}

bool Compiler::PeekPunct(char c) const {
  return !AtEnd() && Peek().type == TokenType::Punct && Peek().text[0] == c;
}

void Compiler::ExpectEnd() {
  if (!AtEnd()) Fail(Peek(), "unexpected '" + Peek().text + "'");
}

void Compiler::ExpectPunct(char c, const char* what) {
  // At the end of a statement the current token already belongs to the next one, so the error
  // points at the last token read. There is one, as the keyword has been consumed by then.
  if (!PeekPunct(c)) Fail(AtEnd() ? tokens_[pos_ - 1] : Peek(), std::string("expected ") + what);
  Next();
}

const Token& Compiler::ExpectWord(const char* what) {
  if (AtEnd() || Peek().type != TokenType::Word) {
    const Token& at = AtEnd() ? tokens_[pos_ - 1] : Peek();
    Fail(at, std::string("expected ") + what +
                 (AtEnd() ? " at the end of the statement" : ", found '" + at.text + "'"));
  }
  return Next();
}

bool Compiler::PeekNumber() const {
  return !AtEnd() && Peek().type == TokenType::Word && IsNumberText(Peek().text);
}

long Compiler::Number(const char* what, long lo, long hi) {
  const Token& t = ExpectWord(what);
  if (!IsNumberText(t.text)) Fail(t, std::string("expected ") + what + ", found '" + t.text + "'");
  long value = 0;
  try {
    value = std::stol(t.text);
  } catch (...) {
    // A number too long for stol becomes a value just outside the range, so the test below reports
    // it like any other. With the range 1..255, a number of thirty digits becomes 256 and a
    // negative one 0.
    value = t.text[0] == '-' ? lo - 1 : hi + 1;
  }
  if (value < lo || value > hi)
    Fail(t,
         std::string(what) + " " + t.text + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return value;
}

int Compiler::FixedNumber() {
  // Reads the optional number before a name: `12: hut` gives 12 and leaves `hut` to be read, while
  // plain `hut` consumes nothing and gives -1, which callers take as no number given. The bound is
  // only that of a 16-bit value; the table's capacity is checked elsewhere.
  if (PeekNumber() && Peek(1).type == TokenType::Punct && Peek(1).text == ":" && !Peek(1).statementStart) {
    const int n = static_cast<int>(Number("a number", 0, 32767));
    Next();
    return n;
  }
  return -1;
}

bool Compiler::PeekText() const {
  return !AtEnd() &&
         (Peek().type == TokenType::String || (Peek().type == TokenType::Word && Peek().text == "chr"));
}

std::string Compiler::Text(const char* what) {
  if (!PeekText()) {
    const Token& at = AtEnd() ? tokens_[pos_ - 1] : Peek();
    Fail(at, std::string("expected ") + what + " in double quotes");
  }
  const Token& start = Peek();
  std::string text;
  // Joins strings and character codes linked by '+', so "AB" + chr 65 + "C" gives the four
  // characters ABAC. The length limit applies to the joined text, which is why it is tested after
  // the loop.
  while (true) {
    if (PeekWord("chr")) {
      Next();
      text += static_cast<char>(Number("a character code", 1, 255));
    } else if (!AtEnd() && Peek().type == TokenType::String) {
      text += Next().text;
    } else {
      Fail(AtEnd() ? tokens_[pos_ - 1] : Peek(), "expected a string or chr after '+'");
    }
    if (!PeekPunct('+')) break;
    Next();
  }
  if (text.size() > static_cast<size_t>(yarn::kMaxTextLength)) Fail(start, TooLongText(text));
  if (!yarn::CanWriteText(text))
    Fail(start,
         "a text with a double quote cannot also hold a comma or a line end, or begin or end with a blank");
  return text;
}

std::string Compiler::DeclaredName(const char* kind) {
  const Token& t = ExpectWord((std::string("the name of the ") + kind).c_str());
  // A number where the name belongs is the numbered form written without its colon.
  if (!t.text.empty() &&
      std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    Fail(t, "'" + t.text + "' cannot name a " + kind + ": a name begins with a letter; to give the " + kind +
                " its number, write the colon: " + kind + " " + t.text + ": NAME");
  if (!IsIdentifier(t.text) || kReservedNames.count(t.text) != 0)
    Fail(t, "'" + t.text + "' cannot name a " + kind + ": use letters, digits and _");
  // Recorded in one pass only, or each name would be listed twice. The statement methods add the
  // detail to this entry through declared_.back(), so nothing else may be appended in between.
  if (pass_ == Pass::Collect) declared_.push_back({kind, t.text, t.file, t.line, t.column, ""});
  return t.text;
}

// ---- declarations ---------------------------------------------------------

Named& Compiler::Declare(NamedTable& table, const Token& at, const std::string& name, int fixed) {
  if (auto it = table.byName.find(name); it != table.byName.end()) {
    const Named& old = table.things[it->second];
    Fail(at, std::string(table.kind) + " '" + name + "' is already declared" +
                 (old.at.line > 0 ? " " + LineOf(old.at, at, true) : " (it is built in)"));
  }
  // The name maps to a position in things, which stays right as the list grows, where a pointer
  // might not.
  table.byName[name] = table.things.size();
  Named n;
  n.name = name;
  n.fixed = fixed;
  // A name without a number of its own starts at -1, the value FixedNumber gives for none.
  n.number = fixed;
  n.at = at;
  table.things.push_back(n);
  return table.things.back();
}

// In the emitting pass the declarations come again in the same order.
Named& Compiler::NextDeclared(NamedTable& table) {
  size_t& seen = &table == &rooms_      ? roomsSeen_
                 : &table == &items_    ? itemsSeen_
                 : &table == &messages_ ? messagesSeen_
                 : &table == &flags_    ? flagsSeen_
                                        : varsSeen_;
  // Built-in flags and variables come first in their tables.
  if (&table == &flags_ && seen == 0) seen = BuiltinFlags().size();
  if (&table == &vars_ && seen == 0) seen = BuiltinVars().size();
  // The entry is picked by position, not by name. If there are n built-in flags, the first flag
  // statement gets things[n], the next things[n + 1]. Every declaring statement must therefore
  // call this once in the emitting pass, even if it has no use for the result.
  return table.things[seen++];
}

int Compiler::OrderedIndex(std::vector<int>& seen, int fixed, int capacity, const Token& at,
                           const char* kind) {
  // Without a given number the entry follows the highest index so far, and gaps are not filled:
  // after 0, 5 and 2 comes 6. The first entry gets 0.
  const int index = fixed >= 0 ? fixed : (seen.empty() ? 0 : *std::max_element(seen.begin(), seen.end()) + 1);
  if (index >= capacity)
    Fail(at, std::string(kind) + " " + std::to_string(index) + " is beyond the capacity of " +
                 std::to_string(capacity) + " (0.." + std::to_string(capacity - 1) + ")");
  if (std::find(seen.begin(), seen.end(), index) != seen.end())
    Fail(at, std::string(kind) + " " + std::to_string(index) + " is given twice");
  seen.push_back(index);
  return index;
}

void Compiler::Header(const std::string& k) {
  auto& h = world_.db.header;
  // The values are read and checked in both passes but stored only while emitting, as that pass
  // begins by resetting the header.
  const bool emit = pass_ == Pass::Emit;
  if (k == "game") {
    const std::string id = Text("the database identifier");
    if (emit) h.DatabaseId = id;
  } else if (k == "version") {
    // 210 or 2.1 (the version times 100).
    const Token& t = ExpectWord("the version");
    long value = 0;
    const size_t dot = t.text.find('.');
    if (dot == std::string::npos) {
      // Steps back so that Number reads the same word again and applies its own checks and
      // wording.
      --pos_;
      value = Number("the version", -32768, 32767);
    } else {
      const std::string whole = t.text.substr(0, dot);
      const std::string fraction = t.text.substr(dot + 1);
      auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
      };
      if (!digits(whole) || !digits(fraction) || fraction.empty() || fraction.size() > 2 || whole.size() > 3)
        Fail(t, "expected the version, as 210 or 2.1");
      // One digit after the point counts as tenths, two as hundredths: 2.1 gives 200 + 10 = 210,
      // 2.05 gives 205 and .5 gives 50. The limits on digits keep stol from overflowing, but
      // 999.99 still gives 99999, so the range is tested below.
      value = (whole.empty() ? 0 : std::stol(whole)) * 100 +
              std::stol(fraction) * (fraction.size() == 1 ? 10 : 1);
      if (value > 32767) Fail(t, "the version " + t.text + " is too large");
    }
    if (emit) h.DatabaseVersion = static_cast<int16_t>(value);
  } else if (k == "carry_limit") {
    const auto v = static_cast<int16_t>(Number("the carry limit", -32768, 32767));
    if (emit) h.InitialCarryLimit = v;
  } else if (k == "start") {
    const Token& at = AtEnd() ? tokens_[pos_ - 1] : Peek();
    const auto v = static_cast<int16_t>(RoomRef(-32768, 32767));
    // Tested only while emitting, when all rooms have been declared, including those further down.
    // Under `exact` this merely warns and the value is stored as written.
    if (emit && (v < 0 || v > lastRoom_))
      Check(at, "the start room " + std::to_string(v) + " is not in the room table (rooms 0.." +
                    std::to_string(lastRoom_) + ")");
    if (emit) h.StartRoom = v;
    startGiven_ = true;
  } else if (k == "treasure") {
    const auto v = static_cast<int16_t>(RoomRef(-32768, 32767));
    if (emit) h.InitialTreasureRoom = v;
  } else {
    const auto v = static_cast<int16_t>(Number("the value", -32768, 32767));
    // The member pointer is not null here: Statement sends a word outside the named ones to Header
    // only if ReservedHeaderMember knows it.
    if (emit) h.*ReservedHeaderMember(k) = v;
  }
}

void Compiler::Last() {
  static const std::map<std::string, std::pair<std::string, int>> tables = {
      {"verbs", {"verbs", yarn::kVerbCapacity}},
      {"nouns", {"nouns", yarn::kNounCapacity}},
      {"preps", {"preps", yarn::kPrepositionCapacity}},
      {"adverbs", {"adverbs", yarn::kAdverbCapacity}},
      {"rooms", {"rooms", yarn::kRoomCapacity}},
      {"messages", {"messages", yarn::kMessageCapacity}},
      {"items", {"items", yarn::kItemCapacity}},
      {"substitutions", {"substitutions", yarn::kSubstitutionCapacity}},
      {"overlays", {"overlays", yarn::kOverlayCapacity}},
      {"spares", {"spares", yarn::kSpareValueCapacity}},
  };
  const Token& t = ExpectWord("a table name");
  std::string name = t.text;
  auto it = tables.find(name);
  // The singular is accepted too: `room` is not found, so `rooms` is tried.
  if (it == tables.end()) it = tables.find(name + "s");
  if (it == tables.end()) Fail(t, "unknown table '" + name + "'");
  const int last = static_cast<int>(Number("the last index", -1, it->second.second - 1));
  // Given more than once for a table, the largest index wins: 10 and then 5 leaves 10.
  if (pass_ == Pass::Collect)
    lasts_[it->second.first] = std::max(lasts_.count(it->second.first) ? lasts_[it->second.first] : -1, last);
}

void Compiler::WordListStatement(WordList list) {
  const Token& at = tokens_[statement_];
  const int fixed = FixedNumber();
  std::string text;
  if (PeekText()) {
    text = Text("the entry");
  } else {
    std::vector<std::string> words;
    while (!AtEnd()) {
      const Token& t = Next();
      std::string w = t.text;
      // The cast matters because toupper is undefined for negative values, which a plain char can
      // hold.
      for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (t.type != TokenType::Word || !IsListWord(w))
        Fail(t, "'" + t.text + "' cannot stand in a word list: write the entry in double quotes");
      words.push_back(w);
    }
    if (words.empty()) Fail(at, "the entry has no words");
    text = JoinWordElements(words);
    if (text.size() > static_cast<size_t>(yarn::kMaxTextLength))
      Fail(at, "the entry is longer than 255 characters");
  }
  if (pass_ == Pass::Collect) {
    const ListInfo& info = kLists[static_cast<int>(list)];
    // An entry without a number has -1 and passes this test; its fixed field still says that none
    // was given.
    if (fixed >= info.capacity)
      Fail(at, std::string(info.keyword) + " " + std::to_string(fixed) + " is beyond the capacity of " +
                   std::to_string(info.capacity));
    words_[static_cast<int>(list)].push_back({fixed, fixed, text, at});
  }
}

void Compiler::Substitution() {
  const Token& at = tokens_[statement_];
  const int fixed = FixedNumber();
  // Called in both passes, so a duplicate or an index beyond the capacity is already caught while
  // collecting.
  const int index = OrderedIndex(substitutionsSeen_, fixed, yarn::kSubstitutionCapacity, at, "substitution");
  std::string text;
  if (PeekText()) {
    text = Text("the entry");
  } else {
    std::vector<std::string> elements;
    while (!AtEnd() && !PeekPunct('=')) {
      const Token& t = Next();
      std::string w = t.text;
      for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (t.type != TokenType::Word || !IsListWord(w))
        Fail(t, "'" + t.text + "' cannot stand in a substitution: write the entry in double quotes");
      elements.push_back(w);
    }
    if (elements.empty()) Fail(at, "the substitution names no word to replace");
    ExpectPunct('=', "'=' and the replacement");
    // The replacement becomes the last element, marked by its '='. `grab = pick up` gives the
    // elements GRAB and =PICK UP, since bare words are put in capitals and joined by one blank; a
    // quoted replacement keeps its case.
    std::string replacement = "=";
    if (PeekText()) {
      replacement += Text("the replacement");
    } else {
      bool first = true;
      while (!AtEnd()) {
        const Token& t = Next();
        if (t.type != TokenType::Word) Fail(t, "write the replacement in double quotes");
        if (!first) replacement += ' ';
        first = false;
        for (char c : t.text) replacement += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
    elements.push_back(replacement);
    text = JoinWordElements(elements);
    // The parts may each be within the limit while the joined entry is not, so the whole is tested
    // again.
    if (text.size() > static_cast<size_t>(yarn::kMaxTextLength) || !yarn::CanWriteText(text))
      Fail(at, "the substitution is longer than 255 characters or cannot be stored with its double quote");
  }
  if (pass_ == Pass::Emit) {
    world_.db.SubstitutionList[static_cast<size_t>(index)] = text;
    auto& last = world_.db.header.MaxSubstitution;
    // The header holds the highest index used, not a count, and entries may come in any order, so
    // it only ever grows.
    last = std::max<int16_t>(last, static_cast<int16_t>(index));
  }
}

void Compiler::WarnBlankRuns(const Token& at, const std::string& text) {
  if (!exact_ && text.find("  ") != std::string::npos)
    Warn(at, "a run of blanks in this text shows as one blank: the screen writes its words one blank apart");
}

void Compiler::MessageStatement() {
  const Token& at = tokens_[statement_];
  const int fixed = FixedNumber();
  const std::string name = DeclaredName("message");
  // Must come before Text, which consumes the token looked at here. Without a text the empty
  // string warns of nothing and Text reports the error.
  WarnBlankRuns(AtEnd() ? at : Peek(), PeekText() ? Peek().text : std::string());
  const std::string text = Text("the message");
  // The last entry of declared_ is the one DeclaredName has just added for this message.
  if (pass_ == Pass::Collect && !declared_.empty()) declared_.back().detail = text;
  if (pass_ == Pass::Collect) {
    Declare(messages_, at, name, fixed).text = text;
  } else {
    // The result is not needed, but the count must move on, or the next message would be matched
    // with this one.
    NextDeclared(messages_);
  }
}

void Compiler::RoomStatement() {
  const Token& at = tokens_[statement_];
  const int fixed = FixedNumber();
  const std::string name = DeclaredName("room");
  if (pass_ == Pass::Collect) {
    Declare(rooms_, at, name, fixed);
  }
  // While collecting, rooms may not have their numbers yet, so 0 stands in; the row is stored only
  // while emitting.
  const int number = pass_ == Pass::Emit ? NextDeclared(rooms_).number : 0;
  std::array<int16_t, yarn::kRoomColumns> row{};
  bool described = false;
  // Kept because the clauses move pos_ on, while a complaint about a description made from the
  // name belongs at the name.
  const Token& nameToken = tokens_[pos_ - 1];
  while (!AtEnd()) {
    if (PeekText() || PeekWord("desc")) {
      const Token& t = Peek();
      if (described) Fail(t, "the room has a description already");
      if (PeekWord("desc")) Next();
      if (pass_ == Pass::Collect) NoteDescription();
      row[yarn::ROOM_DESCRIPTION] = static_cast<int16_t>(MessageRef(MessageUse::Description, 32767));
      described = true;
      continue;
    }
    const Token& t = ExpectWord("a room clause (desc, picture or a direction)");
    if (t.text == "picture") {
      const Token& number = AtEnd() ? t : Peek();
      row[yarn::ROOM_PICTURE] = static_cast<int16_t>(Number("the picture number", -32768, 32767));
      CheckPicture(number, row[yarn::ROOM_PICTURE], 'R');
      continue;
    }
    const auto d = std::find(kDirections.begin(), kDirections.end(), t.text);
    if (d == kDirections.end())
      Fail(t, "unknown room clause '" + t.text + "' (desc, picture or a direction)");
    // A direction's position in kDirections is also its column in the room's row, so the order of
    // the words must match the table's layout. A direction given twice keeps the later room, and
    // one not given stays 0.
    row[static_cast<size_t>(d - kDirections.begin())] = static_cast<int16_t>(RoomRef(-32768, 32767));
  }
  // A room without a description is described by its name: "I'm in a hut."
  // The name is then a text like any other, with its limit.
  if (!described && !exact_) {
    // The name `small_hut` becomes the text "small hut". Under `exact` no text is made up and the
    // description column stays 0.
    std::string text = name;
    std::replace(text.begin(), text.end(), '_', ' ');
    if (text.size() > static_cast<size_t>(yarn::kMaxTextLength))
      Fail(nameToken, "room '" + Shortened(name) + "' has no description, so its name describes it, and " +
                          TooLongText(text) + ": give the room a desc");
    if (pass_ == Pass::Collect && !declared_.empty()) declared_.back().detail = text;
    row[yarn::ROOM_DESCRIPTION] =
        static_cast<int16_t>(InlineMessage(text, MessageUse::Description, nameToken));
  }
  if (pass_ == Pass::Emit) world_.state.RoomTable[static_cast<size_t>(number)] = row;
}

void Compiler::ItemStatement() {
  const Token& at = tokens_[statement_];
  const int fixed = FixedNumber();
  const std::string name = DeclaredName("item");
  WarnBlankRuns(AtEnd() ? at : Peek(), PeekText() ? Peek().text : std::string());
  const std::string text = Text("the item's name");
  if (pass_ == Pass::Collect && !declared_.empty()) declared_.back().detail = text;
  if (pass_ == Pass::Collect) Declare(items_, at, name, fixed);
  int16_t location = 0, noun = 0, flags = 0;
  while (!AtEnd()) {
    const Token& t = ExpectWord("an item clause (at, noun, flags or light)");
    if (t.text == "at") {
      // Tested before RoomRef, which would otherwise take the word for a room.
      if (PeekWord("carried")) {
        Next();
        location = yarn::ITEM_CARRIED;
      } else {
        const Token& where = AtEnd() ? t : Peek();
        location = static_cast<int16_t>(RoomRef(-32768, 32767));
        // As goto refuses a room the table does not hold, so does an item's place.
        if (pass_ == Pass::Emit && location > lastRoom_ && location != yarn::ITEM_CARRIED)
          Check(where, "room " + std::to_string(location) + " is not in the room table (rooms 0.." +
                           std::to_string(lastRoom_) + "): the item could never be seen or taken");
      }
    } else if (t.text == "noun") {
      // A number may be any value the database can hold, as decompiled.
      noun = static_cast<int16_t>(PeekNumber() ? Number("the noun number", -32768, 32767)
                                               : WordRef(WordList::Noun, 32767, false));
    } else if (t.text == "flags") {
      // Flags accumulate, so `flags 4 light` sets both and the order of the clauses does not
      // matter.
      flags = static_cast<int16_t>(flags | Number("the flags", -32768, 32767));
    } else if (t.text == "light") {
      flags = static_cast<int16_t>(flags | yarn::ITEM_FLAG_LIGHT);
    } else {
      Fail(t, "unknown item clause '" + t.text + "' (at, noun, flags or light)");
    }
  }
  if (pass_ == Pass::Emit) {
    // The number comes from the declaration made while collecting, and is the common index of the
    // name, place, noun and flags in their separate arrays.
    const auto i = static_cast<size_t>(NextDeclared(items_).number);
    world_.db.ItemName[i] = text;
    world_.state.ItemLocation[i] = location;
    world_.db.ItemNoun[i] = noun;
    world_.state.ItemFlags[i] = flags;
  }
}

// Serves both tables; the table's kind supplies the word used in messages. Such a statement only
// declares a name, so the emitting pass just moves the count on.
void Compiler::FlagOrVar(NamedTable& table) {
  const Token& at = tokens_[statement_];
  const int fixed = FixedNumber();
  const std::string name = DeclaredName(table.kind);
  if (pass_ == Pass::Collect) {
    Declare(table, at, name, fixed);
  } else {
    NextDeclared(table);
  }
}

void Compiler::Overlay() {
  const Token& at = tokens_[statement_];
  const int fixed = FixedNumber();
  const int index = OrderedIndex(overlaysSeen_, fixed, yarn::kOverlayCapacity, at, "overlay");
  yarn::PictureOverlay o;
  o.room = static_cast<int16_t>(RoomRef(-32768, 32767));
  o.item = static_cast<int16_t>(ItemRef(-32768, 32767, false));
  // Noted before Number consumes it, so that CheckPicture can point at the picture number itself.
  const Token& number = AtEnd() ? tokens_[pos_ - 1] : Peek();
  o.picture = static_cast<int16_t>(Number("the picture number", -32768, 32767));
  CheckPicture(number, o.picture, 'B');
  if (pass_ == Pass::Emit) {
    world_.db.PictureOverlays[static_cast<size_t>(index)] = o;
    auto& last = world_.db.header.MaxPictureOverlay;
    last = std::max<int16_t>(last, static_cast<int16_t>(index));
  }
}

void Compiler::Spare() {
  const Token& at = tokens_[statement_];
  const int fixed = FixedNumber();
  bool first = true;
  while (!AtEnd()) {
    const int index =
        OrderedIndex(sparesSeen_, first ? fixed : -1, yarn::kSpareValueCapacity, Peek(), "spare value");
    const auto v = static_cast<int16_t>(Number("a spare value", -32768, 32767));
    first = false;
    if (pass_ == Pass::Emit) {
      world_.db.SpareValues[static_cast<size_t>(index)] = v;
      auto& last = world_.db.header.MaxSpareValue;
      last = std::max<int16_t>(last, static_cast<int16_t>(index));
    }
  }
  // Still true only if the loop read no value.
  if (first) Fail(at, "spare needs at least one value");
}

void Compiler::Raw() {
  const Token& at = tokens_[statement_];
  std::vector<int16_t> elements;
  while (!AtEnd()) {
    // Commas are optional separators and are simply passed over, so `1, 2` and `1 2` give the same
    // two elements.
    if (PeekPunct(',')) {
      Next();
      continue;
    }
    elements.push_back(static_cast<int16_t>(Number("an element", -32768, 32767)));
  }
  if (elements.empty()) Fail(at, "raw needs at least one element");
  // Set in both passes, so it is already known once collecting is done that the source has an
  // entry.
  anyEntry_ = true;
  if (pass_ == Pass::Emit) {
    // The start must be noted before the elements are appended: with 20 elements already in
    // table_, this entry begins at index 20.
    entryLines_.push_back({static_cast<int>(table_.size()), at.file, at.line});
    table_.insert(table_.end(), elements.begin(), elements.end());
    entries_.push_back({Entry{}, at, true});
  }
}

}  // namespace compiler_detail
}  // namespace yarnkit
