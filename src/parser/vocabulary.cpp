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

// Calls visit(word, entry) for every word of entries `first` to `last`: the
// text between two commas in a row, which is what ListHasWord finds.
template <size_t N, typename Visit>
void ForEachListWord(const std::array<std::string, N>& list, int first, int last, Visit visit) {
  last = std::min<int>(last, static_cast<int>(N) - 1);
  for (int e = first; e <= last; ++e) {
    const std::string_view text = list[static_cast<size_t>(e)];
    for (size_t comma = text.find(','); comma != std::string_view::npos;) {
      const size_t next = text.find(',', comma + 1);
      if (next == std::string_view::npos) break;
      visit(text.substr(comma + 1, next - comma - 1), static_cast<int16_t>(e));
      comma = next;
    }
  }
}

// The index's word `word`, or nullptr when no list holds it.
const VocabularyWord* IndexedWord(const VocabularyIndex& index, std::string_view word) {
  const auto it =
      std::lower_bound(index.words.begin(), index.words.end(), word,
                       [](const VocabularyWord& w, std::string_view text) { return w.text < text; });
  return it != index.words.end() && it->text == word ? &*it : nullptr;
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
  struct Found {
    std::string_view text;
    int kind;
    int16_t entry;
  };
  std::vector<Found> found;
  ForEachListWord(db.VerbWords, 0, db.header.MaxVerb, [&](std::string_view w, int16_t e) {
    found.push_back({w, 0, e});
  });
  ForEachListWord(db.NounWords, 1, db.header.MaxNoun, [&](std::string_view w, int16_t e) {
    found.push_back({w, 1, e});
  });
  ForEachListWord(db.PrepositionWords, 0, db.header.MaxPreposition, [&](std::string_view w, int16_t e) {
    found.push_back({w, 2, e});
  });
  ForEachListWord(db.AdverbWords, 0, db.header.MaxAdverb, [&](std::string_view w, int16_t e) {
    found.push_back({w, 3, e});
  });
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.text != b.text ? a.text < b.text : a.kind != b.kind ? a.kind < b.kind : a.entry < b.entry;
  });
  for (const Found& f : found) {
    if (index.words.empty() || index.words.back().text != f.text) index.words.push_back({f.text});
    VocabularyWord& word = index.words.back();
    int16_t& entry = f.kind == 0   ? word.verb
                     : f.kind == 1 ? word.noun
                     : f.kind == 2 ? word.preposition
                                   : word.adverb;
    if (entry < 0) entry = f.entry;  // the first entry that holds it
  }
  index.built = true;
}

void ClassifyWord(Interpreter& in, std::string_view word, bool firstWord, int16_t& type, int16_t& index) {
  const AdventureDatabase& db = in.world.db;
  type = WORD_UNKNOWN;
  index = 0;
  // The first entry of a word list that holds the word, -1 for none: from
  // the index made at load where it serves, else from the list itself.
  const bool indexed = UsesIndex(in, word);
  const VocabularyWord* known = indexed ? IndexedWord(in.vocabularyIndex, word) : nullptr;
  auto entryIn = [&](int16_t VocabularyWord::*column, const auto& list, int last) -> int {
    if (indexed) return known != nullptr ? known->*column : -1;
    return FirstEntryWith(list, last, word);
  };
  if (!firstWord) {
    if (ListHasWord(kPronounWords, word)) {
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
    const int16_t noun = LookUpNoun(in, word);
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
  if (ListHasWord(kRepetitionWords, word)) {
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
  World& world = in.world;
  const AdventureDatabase& db = world.db;

  // Synonyms; entry 0 does not count.
  if (UsesIndex(in, word)) {
    const VocabularyWord* known = IndexedWord(in.vocabularyIndex, word);
    if (known != nullptr && known->noun > 0) return known->noun;
  } else {
    const int noun = FirstEntryWith(db.NounWords, db.header.MaxNoun, word, 1);
    if (noun > 0) return static_cast<int16_t>(noun);
  }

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

}  // namespace yarn
