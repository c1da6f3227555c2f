#pragma once
// Inside the compiler. The source is parsed twice by the same code: the
// collecting pass records every declaration, fixed number and inline message;
// numbers are then given out; the emitting pass resolves every name and
// writes the tables. Each statement that fails is reported and skipped.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/opcode_table.h"
#include "world/world.h"
#include "yarnkit/compiler.h"
#include "yarnkit/entry_model.h"
#include "yarnkit/source_lexer.h"

namespace yarnkit::compiler_detail {

// A path with . and .. worked out, and the folder it is in ("" for none).
std::string NormalPath(const std::string& path);
std::string FolderOf(const std::string& path);

// One letter changed, added, dropped or two swapped.
inline bool NearlyTheSame(std::string_view a, std::string_view b) {
  if (a == b) return false;
  if (a.size() == b.size()) {
    size_t diff = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i] && diff++ == 0) first = i;
    if (diff == 1) return true;
    return diff == 2 && first + 1 < a.size() && a[first] == b[first + 1] && a[first + 1] == b[first];
  }
  if (a.size() + 1 != b.size() && b.size() + 1 != a.size()) return false;
  const std::string_view& shorter = a.size() < b.size() ? a : b;
  const std::string_view& longer = a.size() < b.size() ? b : a;
  size_t i = 0;
  while (i < shorter.size() && shorter[i] == longer[i]) ++i;
  return shorter.substr(i) == longer.substr(i + 1);
}

// ": did you mean 'swap_locations', 'swap_vars' or 'swap_counter'?" for a
// word one letter off a name of its kind, or the first part of one; empty
// when none is near.
std::string ActionHint(std::string_view word);
std::string ConditionHint(std::string_view word);
std::string StatementHint(std::string_view word);
// The keywords a statement begins with.
bool IsStatementKeyword(std::string_view word);

struct StatementError {
  Token at;
  std::string message;
};

// Rooms, items, messages, flags and variables: declared by name, with a
// fixed number or one given out after the collecting pass.
struct Named {
  std::string name;
  int fixed = -1;
  int number = -1;
  Token at;
  std::string text;          // messages: the text
  bool description = false;  // messages: used as a room description
};

struct NamedTable {
  const char* kind = "";
  int capacity = 0;
  std::vector<Named> things;
  std::map<std::string, size_t> byName;
};

struct WordDecl {
  int fixed = -1;
  int number = -1;
  std::string text;
  Token at;
};

enum class WordList { Verb, Noun, Prep, Adverb };

struct ListInfo {
  const char* keyword;
  const char* plural;
  int capacity;
  int first;  // the first number given out
};
inline constexpr ListInfo kLists[4] = {
    {"verb", "verbs", yarn::kVerbCapacity, 1},
    {"noun", "nouns", yarn::kNounCapacity, 1},
    {"prep", "preps", yarn::kPrepositionCapacity, 2},
    {"adverb", "adverbs", yarn::kAdverbCapacity, 2},
};

// How a message reference is used, which decides the code it stands for.
enum class MessageUse { Say, Code, Description };

class Compiler {
 public:
  Compiler(std::string_view source, std::string_view fileName, yarn::World& world,
           std::vector<CompileError>& errors, const CompileInput& input);
  bool Run();
  void FillSourceMap(yarn::SourceMap& map) const;
  void FillInfo(CompileInfo& info) const;

 private:
  enum class Pass { Collect, Emit };

  // ---- the files and their includes (compiler_include.cpp)
  // The tokens of file `file` (its text `source`) with those of the files it
  // includes in place of each include statement; `open` the files being read.
  std::vector<Token> LexFile(std::string_view source, int file, std::vector<int>& open);
  void IncludeError(int file, int line, int column, const std::string& message);
  // A file as the source map names it: the main file by its name alone, a
  // file in its folder by the path from there, any other as errors name it.
  std::string MapFileName(int file) const;
  // Where `at` stands, as a message about `from` names it: "line 12" in the
  // same file, "rooms.yarn:12" in another; with `preposition`, "on line 12"
  // and "at rooms.yarn:12".
  std::string LineOf(const Token& at, const Token& from, bool preposition = false) const;

  // ---- driver (compiler.cpp)
  void RunPass(Pass pass);
  void Statement();
  void Error(const Token& at, const std::string& message);
  [[noreturn]] void Fail(const Token& at, const std::string& message);
  // A warning, given once (in the emitting pass).
  void Warn(const Token& at, const std::string& message);
  // A fault that stops the game at run time: an error, or a warning in a
  // source marked exact (a decompiled database reproduced as it stands).
  void Check(const Token& at, const std::string& message);
  bool HasErrors() const;

  // ---- numbering (compiler_numbers.cpp)
  void AssignNumbers();
  std::map<int, size_t> CheckFixed(NamedTable& table);
  void AssignNamed(NamedTable& table, int first, const std::set<int>& avoid);
  void AssignMessages();
  void AssignWords(WordList list);
  void FinishTables();

  // ---- tokens
  const Token& Peek(size_t ahead = 0) const;
  const Token& Next();
  bool AtEnd() const;
  bool PeekWord(const char* word) const;
  bool PeekPunct(char c) const;
  void ExpectEnd();
  void ExpectPunct(char c, const char* what);
  const Token& ExpectWord(const char* what);
  long Number(const char* what, long lo, long hi);
  bool PeekNumber() const;
  int FixedNumber();
  std::string Text(const char* what);
  // Warns of a run of blanks in a text the screen shows (a message, a room's
  // description, an item's name): the words are written one blank apart.
  void WarnBlankRuns(const Token& at, const std::string& text);
  bool PeekText() const;
  std::string DeclaredName(const char* kind);
  // Notes the room description that follows, for the language server's hover.
  void NoteDescription();

  // ---- declarations (compiler.cpp)
  void Header(const std::string& keyword);
  void Last();
  void WordListStatement(WordList list);
  void Substitution();
  void MessageStatement();
  void RoomStatement();
  void ItemStatement();
  void FlagOrVar(NamedTable& table);
  void Overlay();
  void Spare();
  void Raw();
  Named& Declare(NamedTable& table, const Token& at, const std::string& name, int fixed);
  Named& NextDeclared(NamedTable& table);
  int OrderedIndex(std::vector<int>& seen, int fixed, int capacity, const Token& at, const char* kind);

  // ---- references (compiler_refs.cpp)
  int Lookup(NamedTable& table, const Token& at);
  int RoomRef(long lo, long hi);
  int ItemRef(long lo, long hi, bool specials);
  int FlagRef(long hi, bool specials);
  int VarRef(long hi);
  int WordRef(WordList list, long hi, bool specials);
  int QualifierValue(WordList list);
  int MessageRef(MessageUse use, long hi);
  int InlineMessage(const std::string& text, MessageUse use, const Token& at);
  int MessageCode(int index, MessageUse use, long hi, const Token& at);
  int Argument(yarn::ArgKind kind, bool inCondition);
  void CheckPicture(const Token& at, long number, char letter);

  // ---- entries (compiler_entries.cpp)
  void EntryStatement(const std::string& keyword);
  void Qualifiers(Entry& e);
  void Conditions(Entry& e);
  void Actions(Entry& e);

  // ---- checks of the whole game (compiler_checks.cpp)
  void CheckGame();
  void CheckEntries();
  void CheckLoops();
  void CheckWords();

  std::vector<Token> tokens_;
  std::string fileName_;
  CompileInput input_;
  std::vector<std::string> files_;      // as errors name them; 0 the main file
  std::vector<std::string> filePaths_;  // normalised, to find cycles and repeats
  std::vector<std::string> fileRoots_;  // the folder each file's includes may not leave
  std::vector<SourceName> declared_, referenced_;
  std::vector<std::pair<size_t, std::string>> describedBy_;  // (declaration, message name)
  yarn::World& world_;
  std::vector<CompileError>& errors_;
  Pass pass_ = Pass::Collect;
  size_t pos_ = 0;
  size_t statement_ = 0;  // index of the current statement's first token

  NamedTable rooms_, items_, messages_, flags_, vars_;
  size_t roomsSeen_ = 0, itemsSeen_ = 0, messagesSeen_ = 0, flagsSeen_ = 0, varsSeen_ = 0;
  std::vector<WordDecl> words_[4];
  size_t wordsSeen_[4] = {0, 0, 0, 0};
  std::vector<std::string> wordTexts_[4];  // the finished lists, for lookups
  std::set<std::string> descriptionNames_;
  std::vector<Named> inline_;  // inline message texts in order of use
  std::map<std::string, int> textIndex_;
  std::vector<int> substitutionsSeen_, overlaysSeen_, sparesSeen_;
  std::map<std::string, int> lasts_;
  std::vector<int16_t> table_;
  bool startGiven_ = false;
  bool exact_ = false;                                    // the statement exact: runtime checks only warn
  bool anyEntry_ = false;                                 // the source has action entries
  Token firstToken_;                                      // where checks of the whole game are reported
  int lastRoom_ = -1, lastItem_ = -1, lastMessage_ = -1;  // known after numbering

  // Every entry as it was emitted, for the checks across entries.
  struct EntryRecord {
    Entry entry;
    Token at;
    bool raw = false;
  };
  std::vector<EntryRecord> entries_;
  struct EntryLine {
    int first = 0;  // the statement's first element
    int file = 0;
    int line = 0;
  };
  std::vector<EntryLine> entryLines_;  // of each entry statement
};

}  // namespace yarnkit::compiler_detail
