// Tests of line preparation, substitutions and word splitting.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "parser/parser.h"
#include "parser/parser_fixture.h"

namespace yarn {
namespace {

using test::ParserRig;

TEST(PrepareCommandLine, PreparesTypedLines) {
  struct Case {
    const char* typed;
    std::vector<std::string> substitutions;
    const char* prepared;
    std::vector<std::string> words;
  } cases[] = {
      {"get the robot's lamp!", {}, "_GET_THE_ROBOT_LAMP__", {"GET", "THE", "ROBOT", "LAMP"}},
      {"don't", {}, "_DON_T_", {"DON", "T"}},
      {"'salt'", {}, "_ALT__", {"ALT"}},
      {"x-ray", {}, "_X_RAY_", {"X", "RAY"}},
      {"a''ss", {}, "_A_", {"A"}},  // a cut brings a new "'S" together
      {"look  at(lamp)=", {}, "_LOOK__AT_LAMP___", {"LOOK", "AT", "LAMP"}},
      {"grab lamp, snatch book",
       {",GRAB,SNATCH,=TAKE,"},
       "_TAKE_LAMP_TAKE_BOOK_",
       {"TAKE", "LAMP", "TAKE", "BOOK"}},
      {"grabber", {",GRAB,SNATCH,=TAKE,"}, "_GRABBER_", {"GRABBER"}},
      {"get the lamp", {",THE,=,"}, "_GET_LAMP_", {"GET", "LAMP"}},
      {"get the a lamp", {",THE,A,"}, "_GET_LAMP_", {"GET", "LAMP"}},
      {"n then s", {",N,=NORTH,S,=SOUTH,", ",THEN,="}, "_NORTH_SOUTH_", {"NORTH", "SOUTH"}},
      // Later entries see the replacements of earlier ones, not the reverse.
      {"n", {",GO,=WALK,", ",N,=GO NORTH,"}, "_GO_NORTH_", {"GO", "NORTH"}},
      {"n", {",N,=GO NORTH,", ",GO,=WALK,"}, "_WALK_NORTH_", {"WALK", "NORTH"}},
      // Every search starts at the start of the line again, so a match that
      // a replacement made is replaced too.
      {"a a b", {",A B,=B,"}, "_B_", {"B"}},
      {"a a a a a a b", {",A B,=B,"}, "_B_", {"B"}},
      // The first collapse joins "A  B" into a match before the first one.
      {"a, b a b", {",A B,=B,"}, "_B_B_", {"B", "B"}},
      {"the the the the the the lamp", {",THE,="}, "_LAMP_", {"LAMP"}},
      // A replacement holding its own element: each occurrence is replaced once.
      {"get lamp lamp",
       {",LAMP,=BRASS LAMP,"},
       "_GET_BRASS_LAMP_BRASS_LAMP_",
       {"GET", "BRASS", "LAMP", "BRASS", "LAMP"}},
      // The last element without its closing comma.
      {"grab lamp", {",GRAB,=TAKE"}, "_TAKE_LAMP_", {"TAKE", "LAMP"}},
      {"grab lamp", {",GRAB"}, "_LAMP_", {"LAMP"}},
      {"!?!", {}, "_____", {}},
      {"the", {",THE,="}, "_", {}},
  };
  // As set up by hand, and with the substitutions planned as after a load.
  for (bool planned : {false, true}) {
    for (const Case& c : cases) {
      ParserRig rig;
      rig.SetSubstitutions(c.substitutions);
      if (planned) PlanSubstitutions(*rig);
      EXPECT_EQ(rig.Prepared(c.typed), c.prepared) << c.typed << (planned ? " (planned)" : "");
      SplitWords(*rig);
      EXPECT_EQ(rig.Words(), c.words) << c.typed;
    }
  }
}

// The planned substitutions make every line what the list read afresh makes
// of it: random lists (empty elements, missing commas, replacements that hold
// their element or make another one) on random lines.
TEST(PrepareCommandLine, PlannedSubstitutionsPrepareLinesAlike) {
  const std::vector<std::string> words = {"A",   "AN",   "THE", "RED", "THREAD",     "GO",
                                          "N",   "LOOK", "AT",  "X",   "RED THREAD", "LOOK AT",
                                          "A A", "",     "?",   " A",  "A "};
  std::mt19937 rng(1224);
  auto word = [&] { return words[std::uniform_int_distribution<size_t>(0, words.size() - 1)(rng)]; };
  auto upTo = [&](int n) { return std::uniform_int_distribution<int>(0, n)(rng); };
  for (int round = 0; round < 500; ++round) {
    std::vector<std::string> entries;
    for (int e = upTo(4); e >= 0; --e) {
      std::string entry = ",";
      for (int k = upTo(5); k >= 0; --k) {
        entry += upTo(3) == 0 ? "=" + word() : word();
        if (k > 0 || upTo(3) != 0) entry += ',';
      }
      entries.push_back(entry);
    }
    std::string typed;
    for (int k = upTo(8); k >= 0; --k) typed += word() + (upTo(4) == 0 ? ", " : " ");
    ParserRig plain, planned;
    plain.SetSubstitutions(entries);
    planned.SetSubstitutions(entries);
    PlanSubstitutions(*planned);
    std::string list;
    for (const std::string& entry : entries) list += entry + " ";
    EXPECT_EQ(planned.Prepared(typed), plain.Prepared(typed)) << "list " << list << "line " << typed;
  }
}

// One element's substitution is the rule as written: the first occurrence
// of the element between blanks, from the start of the line, is replaced and
// the line's runs of blanks made one blank, again and again while there is
// one. Random lines (runs of blanks, words that hold the element) and
// elements that remove a word, remove two, or replace one.
TEST(PrepareCommandLine, ASubstitutionIsTheRuleAsWritten) {
  const std::vector<std::string> words = {"A", "THE", "B", "AB", "BA", "THE A", "A A"};
  std::mt19937 rng(2327);
  auto upTo = [&](int n) { return std::uniform_int_distribution<int>(0, n)(rng); };
  auto word = [&] { return words[static_cast<size_t>(upTo(static_cast<int>(words.size()) - 1))]; };
  auto collapse = [](std::string line) {
    std::string out;
    for (char c : line)
      if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
  };
  for (int round = 0; round < 400; ++round) {
    const std::string element = word();
    const std::string replacement = upTo(2) == 0 ? "B" : upTo(1) == 0 ? "" : "A";
    if (replacement == element) continue;  // replaced once each: not this rule
    std::string typed;
    for (int k = upTo(6); k >= 0; --k) typed += word() + std::string(static_cast<size_t>(1 + upTo(2)), ' ');
    std::string line = " " + typed + " ";
    for (;;) {
      const std::string padded = " " + element + " ";
      const size_t at = line.find(padded);
      if (at == std::string::npos) break;
      line = collapse(line.replace(at + 1, element.size(), replacement));
    }
    ParserRig rig;
    rig.SetSubstitutions({"," + element + ",=" + replacement + ","});
    PlanSubstitutions(*rig);
    std::string expected = line;
    for (char& c : expected)
      if (c == ' ') c = '_';
    EXPECT_EQ(rig.Prepared(typed), expected) << element << " -> " << replacement << " in '" << typed << "'";
  }
}

TEST(PrepareCommandLine, ReplacementsThatKeepGrowingTheLineStop) {
  ParserRig rig;
  std::vector<std::string> entries(20, ",A,=A A,");
  rig.SetSubstitutions(entries);
  const std::string prepared = rig.Prepared("a");
  EXPECT_LE(prepared.size(), 1000u);
  EXPECT_GT(prepared.size(), 500u);
}

TEST(SplitWords, FortyOneWordsFitAndTheFortySecondIsRefused) {
  for (int count : {41, 42}) {
    ParserRig rig;
    std::string line;
    for (int i = 0; i < count; ++i) line += i == 0 ? "take" : " lamp";
    rig.Prepared(line);
    SplitWords(*rig);
    EXPECT_EQ(rig->parser.LastWord, 40) << count;
    EXPECT_EQ(rig->parser.CommandRejected, count == 42);
    EXPECT_EQ(rig.Output(), count == 42 ? "Too many words!" : "");
  }
}

TEST(DumpWords, ListsEachWordWithItsTypeAndIndexInOneParagraph) {
  ParserRig rig;
  rig.Prepared("take it lamp xyzzy quickly");
  SplitWords(*rig);
  DumpWords(*rig);
  EXPECT_EQ(rig.Output(), "TAKE: 1 1 IT: 6 0 LAMP: 2 1 XYZZY: 0 0 QUICKLY: 5 1\n");
}

}  // namespace
}  // namespace yarn
