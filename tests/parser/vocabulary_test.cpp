// Tests of word classification, noun look-up and the partial-name question.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <string>
#include <vector>

#include "parser/parser.h"
#include "parser/parser_fixture.h"

namespace yarn {
namespace {

using namespace test;

TEST(ClassifyWord, FollowsTheOrderOfTheTests) {
  struct Case {
    const char* word;
    bool first;
    int16_t type;
    int16_t index;
  } cases[] = {
      {"IT", false, WORD_PRONOUN, 0},
      {"IT", true, WORD_UNKNOWN, 0},       // never a pronoun as the first word
      {"HIM", false, WORD_PRONOUN, 0},     // pronouns win over the noun STONE,HIM
      {"AT", false, WORD_PREPOSITION, 6},  // prepositions win over the noun STONE,AT
      {"AT", true, WORD_UNKNOWN, 0},
      {"BOX", false, WORD_NOUN, BOX},  // nouns win over the verb BOX,PUNCH
      {"BOX", true, WORD_VERB, 9},
      {"LAMP", true, WORD_UNKNOWN, 0},  // the first word is never a noun
      {"GET", false, WORD_VERB, 1},
      {"QUICKLY", true, WORD_ADVERB, 1},
      {"AGAIN", true, WORD_REPETITION, 0},  // wins over the adverb AGAIN,ONCE
      {"AGAIN", false, WORD_REPETITION, 0},
      {"ONCE", false, WORD_ADVERB, 2},
      {"NOTHING", false, WORD_UNKNOWN, 0},  // noun entry 0 does not count
      {"LAM", false, WORD_UNKNOWN, 0},      // all letters count
      {"LAMPS", false, WORD_UNKNOWN, 0},
      {"BOMB", false, WORD_NOUN, BOMB},  // a synonym, found without a question
      {"BOMB", true, WORD_UNKNOWN, 0},
  };
  // With the lists as set, and indexed as after a load.
  for (bool indexed : {false, true}) {
    for (const Case& c : cases) {
      ParserRig rig;
      if (indexed) IndexVocabulary(*rig);
      int16_t type = -1;
      int16_t index = -1;
      ClassifyWord(*rig, c.word, c.first, type, index);
      const std::string where =
          std::string(c.word) + (c.first ? " first" : "") + (indexed ? " (indexed)" : "");
      EXPECT_EQ(type, c.type) << where;
      EXPECT_EQ(index, c.index) << where;
      EXPECT_EQ(rig.Output(), "") << where;
    }
  }
}

// The index answers as the lists do: random lists (empty words, words in
// several lists and entries, lists without their closing comma) and words.
TEST(ClassifyWord, TheIndexAnswersAsTheListsDo) {
  const std::vector<std::string> words = {"A", "AB", "B", "BA", "", "A#", "C"};
  std::mt19937 rng(2301);
  auto pick = [&] { return words[std::uniform_int_distribution<size_t>(0, words.size() - 1)(rng)]; };
  auto upTo = [&](int n) { return std::uniform_int_distribution<int>(0, n)(rng); };
  auto list = [&] {
    std::string text = ",";
    for (int k = upTo(3); k >= 0; --k) text += pick() + (k > 0 || upTo(4) != 0 ? "," : "");
    return text;
  };
  for (int round = 0; round < 300; ++round) {
    ParserRig plain;
    AdventureDatabase& db = plain->world.db;
    auto fill = [&](auto& lists, int16_t& last) {
      last = static_cast<int16_t>(upTo(5));
      for (int e = 0; e <= last; ++e) lists[static_cast<size_t>(e)] = list();
    };
    fill(db.VerbWords, db.header.MaxVerb);
    fill(db.NounWords, db.header.MaxNoun);
    fill(db.PrepositionWords, db.header.MaxPreposition);
    fill(db.AdverbWords, db.header.MaxAdverb);
    db.header.MaxItem = -1;  // no partial names to ask about
    ParserRig indexed;
    indexed->world.db = db;
    IndexVocabulary(*indexed);
    for (const std::string& word : words) {
      for (bool first : {false, true}) {
        int16_t typeA = -1, indexA = -1, typeB = -1, indexB = -1;
        ClassifyWord(*plain, word, first, typeA, indexA);
        ClassifyWord(*indexed, word, first, typeB, indexB);
        EXPECT_EQ(typeB, typeA) << "round " << round << " word '" << word << "'";
        EXPECT_EQ(indexB, indexA) << "round " << round << " word '" << word << "'";
      }
    }
  }
}

TEST(LookUpNoun, ASynonymInEntryZeroDoesNotCountAndTheSearchGoesOn) {
  ParserRig rig;
  rig->world.db.NounWords[0] = ",NOTHING,BOOK,LAMP,";
  EXPECT_EQ(LookUpNoun(*rig, "BOOK"), BOOK);
  EXPECT_EQ(LookUpNoun(*rig, "LAMP"), LAMP);
  EXPECT_EQ(LookUpNoun(*rig, "NOTHING"), 0);
}

TEST(LookUpNoun, PartialNamesAskAboutPresentCandidatesFirst) {
  struct Case {
    const char* what;
    int16_t bomb, car, apple;  // locations of the items named RED
    std::vector<std::string> answers;
    std::vector<std::string> askedAbout;
    const char* command;
  } cases[] = {
      {"one present: no question", ITEM_CARRIED, kElsewhere, kElsewhere, {}, {}, "Verb=TAKE Noun=BOMB"},
      {"none present: all refused",
       kElsewhere,
       kElsewhere,
       kElsewhere,
       {"n", "N", "no"},
       {"a red bomb", "*a red car", "a red apple"},
       "rejected: Verb=TAKE"},
      {"other answers repeat the question",
       kElsewhere,
       kElsewhere,
       kElsewhere,
       {"maybe", "", "yes please"},
       {"a red bomb", "a red bomb", "a red bomb"},
       "Verb=TAKE Noun=BOMB"},
      {"present ones, then absent ones",
       kElsewhere,
       kHere,
       ITEM_CARRIED,
       {"n", "n", "Y"},
       {"*a red car", "a red apple", "a red bomb"},
       "Verb=TAKE Noun=BOMB"},
      {"two present, in item order",
       kHere,
       ITEM_CARRIED,
       kElsewhere,
       {"n", "y"},
       {"a red bomb", "*a red car"},
       "Verb=TAKE Noun=CAR"},
  };
  for (const Case& c : cases) {
    ParserRig rig;
    auto& location = rig->world.state.ItemLocation;
    location[ITEM_BOMB] = c.bomb;
    location[ITEM_CAR] = c.car;
    location[ITEM_APPLE] = c.apple;
    rig.keyboard.lines.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(rig.RunLine("take red"), c.command) << c.what;
    EXPECT_TRUE(rig.keyboard.lines.empty()) << c.what;

    const std::string output = rig.Output();
    size_t from = 0;
    for (const std::string& name : c.askedAbout) {
      from = output.find("When you say RED do you mean " + name, from);
      ASSERT_NE(from, std::string::npos) << c.what << ": " << name << " in " << output;
      ++from;
    }
    size_t questions = 0;
    for (size_t p = output.find("When you say"); p != std::string::npos;
         p = output.find("When you say", p + 1))
      ++questions;
    EXPECT_EQ(questions, c.askedAbout.size()) << c.what;
    // An accepted candidate is thanked for; a refused partial name is an unknown word.
    const bool refused = std::string_view(c.command).starts_with("rejected");
    EXPECT_EQ(output.find("Thank-you!\n") != std::string::npos, !refused && !c.askedAbout.empty()) << c.what;
    EXPECT_EQ(output.find("I don't know what RED means.") != std::string::npos, refused) << c.what;
  }
}

}  // namespace
}  // namespace yarn
