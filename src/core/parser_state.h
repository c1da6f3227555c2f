#pragma once
// The parser's state: the prepared command line, the word table and the
// analysed command, which survives from command to command.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/world.h"

namespace yarn {

// WordType codes.
enum : int16_t {
  WORD_UNKNOWN = 0,
  WORD_VERB = 1,
  WORD_NOUN = 2,
  WORD_PREPOSITION = 3,
  WORD_ADVERB = 5,
  WORD_PRONOUN = 6,
  WORD_REPETITION = 7,
};

struct WordRow {
  int16_t type = 0;
  int16_t index = 0;
  int16_t start = 0;
  int16_t length = 0;
};

inline constexpr int kWordTableRows = 41;
inline constexpr int kWithlistCapacity = 10;

// Withsz is kept in Vars[VAR_WITH_COUNT], not here.
struct AnalysedCommand {
  int16_t Verb = 0;
  int16_t Noun = 0;
  int16_t Prep = 0;
  int16_t Partp = 0;
  int16_t Noun2 = 0;
  int16_t Adverb = 0;
  std::array<int16_t, kWithlistCapacity + 1> Withlist{};  // entries 1..10
};

// The database's word substitutions cut into their elements once after
// loading, in the order they are made: the substitution list does not change
// during play. Positions are into the entry's text, so the plan stays valid
// however the world is copied. Kept beside the parser's state (which undo
// copies), not in it.
struct SubstitutionElement {
  int16_t entry = 0;
  int16_t start = 0;  // the element
  int16_t length = 0;
  int16_t replacementStart = 0;
  int16_t replacementLength = 0;
  bool holdsItself = false;  // the replacement holds the element as a whole word
  // One bit for each character of the element (folded to 64): the element
  // can only occur in a line that has all of them.
  uint64_t characters = 0;
  // The bits of its first and of its last character (all bits for an empty
  // element): it can only occur where a word of the line begins with the one
  // and a word ends with the other.
  uint64_t first = ~uint64_t{0};
  uint64_t last = ~uint64_t{0};
};
struct SubstitutionPlan {
  bool built = false;
  std::vector<SubstitutionElement> elements;
  // Each element is filed under its first character (folded as above): a
  // line looks only at the elements filed under the characters that begin
  // its words. Row k (of `words` 64-bit words, one bit an element in their
  // order) lists the elements that begin with character k; row 64 the empty
  // ones.
  size_t words = 0;
  std::vector<uint64_t> filed;
};

// Every word of the database's verb, noun, preposition and adverb lists with
// the first entry of each list that holds it, and the parser's own pronouns
// and repetition words, worked out once after loading like the
// substitutions: a word is then looked up once, in a hash table, not in
// every entry of every list. The words point into the lists' texts.
struct VocabularyWord {
  std::string_view text;
  int16_t verb = -1;
  int16_t noun = -1;  // from entry 1, as nouns are looked up
  int16_t preposition = -1;
  int16_t adverb = -1;
  bool pronoun = false;
  bool repetition = false;
};
struct VocabularyIndex {
  bool built = false;
  std::vector<VocabularyWord> words;
  // Open addressing by the word's hash: 1 + the word's place in `words`, or
  // 0 for a free slot. Its size is a power of two, at least twice the words.
  std::vector<int32_t> slots;
};

struct ParserState {
  std::string CommandLine;
  std::array<WordRow, kWordTableRows> WordTable{};
  int LastWord = -1;
  AnalysedCommand command;
  int16_t PendingCommandStart = 0;
  bool CommandRejected = false;
  int16_t PronounReferent = 0;
  // Items gathered for a partial name during one noun lookup.
  std::array<int16_t, kItemCapacity> CandidateList{};
  std::array<bool, kItemCapacity> CandidatePresent{};
  int CandidateCount = 0;
};

}  // namespace yarn
