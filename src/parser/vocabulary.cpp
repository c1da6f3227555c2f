// Word classification: which of the database's word lists a word belongs to,
// or whether it is one of the parser's own pronouns or repetition words; and
// noun lookup with partial names, which may ask the player which object was
// meant.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/interpreter.h"
#include "parser/parser.h"
#include "parser/word_lists.h"
#include "text/input.h"
#include "text/output.h"

namespace yarn {

namespace {

// The number of the first entry from `first` to `last` that holds `word`, or -1.
template <size_t N>
int FirstEntryWith(const std::array<std::string, N>& list, int last, std::string_view word, int first = 0) {
  last = std::min<int>(last, static_cast<int>(N) - 1);
  for (int e = first; e <= last; ++e)
    if (ListHasWord(list[static_cast<size_t>(e)], word)) return e;
  return -1;
}

// Calls visit(word) for every word of a list: the text between two commas
// in a row, which is what ListHasWord finds.
template <typename Visit>
void ForEachWordOf(std::string_view text, Visit visit) {
  for (size_t comma = text.find(','); comma != std::string_view::npos;) {
    const size_t next = text.find(',', comma + 1);
    if (next == std::string_view::npos) break;
    visit(text.substr(comma + 1, next - comma - 1));
    comma = next;
  }
}

// Calls visit(word, entry) for every word of entries `first` to `last`.
template <size_t N, typename Visit>
void ForEachListWord(const std::array<std::string, N>& list, int first, int last, Visit visit) {
  last = std::min<int>(last, static_cast<int>(N) - 1);
  for (int e = first; e <= last; ++e)
    ForEachWordOf(list[static_cast<size_t>(e)],
                  [&](std::string_view w) { visit(w, static_cast<int16_t>(e)); });
}

// The index's hash of a word: FNV-1a over its characters.
constexpr uint32_t kHashStart = 2166136261u;
constexpr uint32_t HashStep(uint32_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}

// The slot of the index's hash table where the search for `word` begins.
size_t FirstSlot(const VocabularyIndex& index, std::string_view word) {
  uint32_t hash = kHashStart;
  for (char c : word) hash = HashStep(hash, c);
  return hash & (index.slots.size() - 1);
}

// The index's word `word`, or nullptr when neither a list nor the parser's
// own words hold it.
const VocabularyWord* IndexedWord(const VocabularyIndex& index, std::string_view word) {
  if (index.slots.empty()) return nullptr;
  const size_t mask = index.slots.size() - 1;
  for (size_t s = FirstSlot(index, word);; s = (s + 1) & mask) {
    const int32_t at = index.slots[s];
    if (at == 0) return nullptr;
    const VocabularyWord& known = index.words[static_cast<size_t>(at - 1)];
    if (known.text == word) return &known;
  }
}

// The index's word `word`, and in `indexed` whether the index answers for
// it (as UsesIndex says), in one pass over its characters: IndexedWord with
// the hash and the search for a comma made together (on the way of every
// word typed, and cheaper so than with a shared search).
const VocabularyWord* LookUp(const Interpreter& in, std::string_view word, bool& indexed) {
  const VocabularyIndex& index = in.vocabularyIndex;
  indexed = false;
  if (!index.built || index.slots.empty()) return nullptr;
  uint32_t hash = kHashStart;
  bool comma = false;
  for (char c : word) {
    hash = HashStep(hash, c);
    comma |= c == ',';
  }
  if (comma) return nullptr;
  indexed = true;
  const size_t mask = index.slots.size() - 1;
  for (size_t s = hash & mask;; s = (s + 1) & mask) {
    const int32_t at = index.slots[s];
    if (at == 0) return nullptr;
    const VocabularyWord& known = index.words[static_cast<size_t>(at - 1)];
    if (known.text == word) return &known;
  }
}

// A word with a comma can stand for several of a list's words at once; only
// the lists themselves answer for it.
bool UsesIndex(const Interpreter& in, std::string_view word) {
  return in.vocabularyIndex.built && word.find(',') == std::string_view::npos;
}

// Asks whether the partial name `word` meant `item` until the answer begins
// with Y or N (in either case). The answer is read into MessageOut, which is
// free again once the question is printed.
bool PlayerMeans(Interpreter& in, std::string_view word, int item) {
  for (;;) {
    std::string& text = in.MessageOut;
    text.assign("When you say ");
    text.append(word);
    text.append(" do you mean ");
    text.append(in.world.db.ItemName[static_cast<size_t>(item)]);
    PrintMessage(in);
    AskText(in, "", text);
    const char first = text.empty() ? '\0' : text[0];
    if (first == 'Y' || first == 'y') return true;
    if (first == 'N' || first == 'n') return false;
  }
}

// Whether any entry from 0 to `last` of `list` holds `word`, as a word or
// (with `close` '#') as a partial name.
template <size_t N>
bool AnyEntryWith(const std::array<std::string, N>& list, int last, std::string_view word, char close = ',') {
  last = std::min<int>(last, static_cast<int>(N) - 1);
  for (int e = 0; e <= last; ++e)
    if (ListHasWord(list[static_cast<size_t>(e)], word, close)) return true;
  return false;
}

}  // namespace

bool VocabularyHasWord(const Interpreter& in, std::string_view word) {
  const AdventureDatabase& db = in.world.db;
  return AnyEntryWith(db.VerbWords, db.header.MaxVerb, word) ||
         AnyEntryWith(db.NounWords, db.header.MaxNoun, word) ||
         AnyEntryWith(db.NounWords, db.header.MaxNoun, word, '#') ||
         AnyEntryWith(db.PrepositionWords, db.header.MaxPreposition, word) ||
         AnyEntryWith(db.AdverbWords, db.header.MaxAdverb, word) ||
         AnyEntryWith(db.SubstitutionList, db.header.MaxSubstitution, word);
}

void IndexVocabulary(Interpreter& in) {
  const AdventureDatabase& db = in.world.db;
  VocabularyIndex& index = in.vocabularyIndex;
  index.built = false;
  index.words.clear();
  // A word of a list lies between two of its commas, so there are fewer
  // words than commas, and the table is made at least twice as big at once.
  size_t commas = std::count(kPronounWords.begin(), kPronounWords.end(), ',') +
                  std::count(kRepetitionWords.begin(), kRepetitionWords.end(), ',');
  auto countCommas = [&](const auto& lists, int last) {
    last = std::min<int>(last, static_cast<int>(lists.size()) - 1);
    for (int e = 0; e <= last; ++e) {
      const std::string& text = lists[static_cast<size_t>(e)];
      commas += static_cast<size_t>(std::count(text.begin(), text.end(), ','));
    }
  };
  countCommas(db.VerbWords, db.header.MaxVerb);
  countCommas(db.NounWords, db.header.MaxNoun);
  countCommas(db.PrepositionWords, db.header.MaxPreposition);
  countCommas(db.AdverbWords, db.header.MaxAdverb);
  size_t slots = 16;
  while (slots < 2 * commas) slots *= 2;
  index.slots.assign(slots, 0);
  index.words.reserve(commas);

  // The index's word for `text`, made when it is not there yet.
  auto wordFor = [&](std::string_view text) -> VocabularyWord& {
    size_t s = FirstSlot(index, text);
    for (; index.slots[s] != 0; s = (s + 1) & (slots - 1)) {
      VocabularyWord& known = index.words[static_cast<size_t>(index.slots[s] - 1)];
      if (known.text == text) return known;
    }
    index.words.push_back({text});
    index.slots[s] = static_cast<int32_t>(index.words.size());
    return index.words.back();
  };
  // The lists are read from their first entry on, so the first entry seen
  // for a word is the first that holds it.
  auto add = [&](int16_t VocabularyWord::*column) {
    return [&, column](std::string_view w, int16_t e) {
      int16_t& entry = wordFor(w).*column;
      if (entry < 0) entry = e;
    };
  };
  ForEachListWord(db.VerbWords, 0, db.header.MaxVerb, add(&VocabularyWord::verb));
  ForEachListWord(db.NounWords, 1, db.header.MaxNoun, add(&VocabularyWord::noun));
  ForEachListWord(db.PrepositionWords, 0, db.header.MaxPreposition, add(&VocabularyWord::preposition));
  ForEachListWord(db.AdverbWords, 0, db.header.MaxAdverb, add(&VocabularyWord::adverb));
  // The parser's own words, which ClassifyWord tests for by list.
  ForEachWordOf(kPronounWords, [&](std::string_view w) { wordFor(w).pronoun = true; });
  ForEachWordOf(kRepetitionWords, [&](std::string_view w) { wordFor(w).repetition = true; });
  index.built = true;
}

namespace {

// The item noun a partial name `word` stands for, asking the player where
// more than one item carries it and not exactly one of them is present; 0
// for none.
int16_t LookUpPartialName(Interpreter& in, std::string_view word) {
  World& world = in.world;
  const AdventureDatabase& db = world.db;
  // Partial names: the items whose noun entry carries the word with "#".
  ParserState& parser = in.parser;
  parser.CandidateCount = 0;
  int presentCount = 0;
  int16_t presentNoun = 0;
  const int lastItem = world.LastItem();
  for (int item = 0; item <= lastItem; ++item) {
    const int16_t noun = db.ItemNoun[static_cast<size_t>(item)];
    // An item whose noun lies outside the noun list has no entry to carry the name.
    if (!world.ValidNoun(noun) || !ListHasWord(db.NounWords[static_cast<size_t>(noun)], word, '#')) continue;
    const int16_t location = world.state.ItemLocation[static_cast<size_t>(item)];
    const bool present = location == ITEM_CARRIED || location == world.Var(VAR_ROOM);
    const auto slot = static_cast<size_t>(parser.CandidateCount++);
    parser.CandidateList[slot] = static_cast<int16_t>(item);
    parser.CandidatePresent[slot] = present;
    if (present) {
      ++presentCount;
      presentNoun = noun;
    }
  }
  if (parser.CandidateCount == 0) return 0;
  if (presentCount == 1) return presentNoun;

  // Ask about the present candidates first, then about the absent ones.
  for (const bool present : {true, false}) {
    for (int c = 0; c < parser.CandidateCount; ++c) {
      if (parser.CandidatePresent[static_cast<size_t>(c)] != present) continue;
      const int item = parser.CandidateList[static_cast<size_t>(c)];
      if (PlayerMeans(in, word, item)) {
        Print(in, "Thank-you!");
        EndLine(in);
        return db.ItemNoun[static_cast<size_t>(item)];
      }
    }
  }
  return 0;
}

}  // namespace

void ClassifyWord(Interpreter& in, std::string_view word, bool firstWord, int16_t& type, int16_t& index) {
  const AdventureDatabase& db = in.world.db;
  type = WORD_UNKNOWN;
  index = 0;
  // The first entry of a word list that holds the word, -1 for none: from
  // the index made at load where it serves, else from the list itself. The
  // index is read once for all the tests.
  bool indexed = false;
  const VocabularyWord* known = LookUp(in, word, indexed);
  auto entryIn = [&](int16_t VocabularyWord::*column, const auto& list, int last) -> int {
    if (indexed) return known != nullptr ? known->*column : -1;
    return FirstEntryWith(list, last, word);
  };
  auto ownWord = [&](bool VocabularyWord::*column, std::string_view list) {
    return indexed ? known != nullptr && known->*column : ListHasWord(list, word);
  };
  if (!firstWord) {
    if (ownWord(&VocabularyWord::pronoun, kPronounWords)) {
      type = WORD_PRONOUN;
      return;
    }
    const int preposition =
        entryIn(&VocabularyWord::preposition, db.PrepositionWords, db.header.MaxPreposition);
    if (preposition >= 0) {
      type = WORD_PREPOSITION;
      index = static_cast<int16_t>(preposition);
      return;
    }
    int16_t noun = 0;
    if (!indexed) {
      noun = LookUpNoun(in, word);
    } else if (known != nullptr && known->noun > 0) {
      noun = known->noun;
    } else {
      noun = LookUpPartialName(in, word);
    }
    if (noun > 0) {
      type = WORD_NOUN;
      index = noun;
      return;
    }
  }
  const int verb = entryIn(&VocabularyWord::verb, db.VerbWords, db.header.MaxVerb);
  if (verb >= 0) {
    type = WORD_VERB;
    index = static_cast<int16_t>(verb);
    return;
  }
  // A repetition word wins over an adverb of the same spelling.
  if (ownWord(&VocabularyWord::repetition, kRepetitionWords)) {
    type = WORD_REPETITION;
    return;
  }
  const int adverb = entryIn(&VocabularyWord::adverb, db.AdverbWords, db.header.MaxAdverb);
  if (adverb >= 0) {
    type = WORD_ADVERB;
    index = static_cast<int16_t>(adverb);
  }
}

int16_t LookUpNoun(Interpreter& in, std::string_view word) {
  const AdventureDatabase& db = in.world.db;
  // Synonyms; entry 0 does not count.
  if (UsesIndex(in, word)) {
    const VocabularyWord* known = IndexedWord(in.vocabularyIndex, word);
    if (known != nullptr && known->noun > 0) return known->noun;
  } else {
    const int noun = FirstEntryWith(db.NounWords, db.header.MaxNoun, word, 1);
    if (noun > 0) return static_cast<int16_t>(noun);
  }
  return LookUpPartialName(in, word);
}

}  // namespace yarn
