#pragma once
// The parser's state: the prepared command line, the word table and the
// analysed command, which survives from command to command.
#include <array>
#include <cstdint>
#include <string>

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
