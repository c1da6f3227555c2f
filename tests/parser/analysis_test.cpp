// Tests of the sentence analysis and the parser's replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parser.h"
#include "parser/parser_fixture.h"

namespace yarn {
namespace {

using namespace test;

constexpr const char* kTooMany = "Too many elements.";

// Each row gives one typed line, the commands it splits into and the exact text printed. A
// rejected command still shows the parts filled in before the surplus or unknown word. The last
// row marks the limit of the With list: eleven words follow WITH, the ten from SWORD to TROLL are
// kept, and the final AXE brings the "too many" reply.
TEST(AnalyseCommand, AnalysesSentences) {
  struct Case {
    const char* typed;
    const char* commands;
    // Compared as a whole, so an empty string demands that the line prints nothing.
    std::string replies;
  } cases[] = {
      {"look at lamp", "Verb=LOOK Prep=AT Noun=LAMP", ""},
      {"put ball in box", "Verb=PUT Noun=BALL Partp=IN Noun2=BOX", ""},
      {"attack troll with sword axe", "Verb=ATTACK Noun=TROLL Partp=WITH Noun2=SWORD With=SWORD,AXE", ""},
      {"attack troll using sword with axe", "Verb=ATTACK Noun=TROLL Partp=WITH Noun2=SWORD With=SWORD,AXE",
       ""},
      {"open door among key", "Verb=OPEN Noun=DOOR Partp=AMONG Noun2=KEY With=KEY", ""},
      {"open door key", "Verb=OPEN Noun=DOOR Partp=WITH Noun2=KEY With=KEY", ""},
      {"take lamp book ball", "Verb=TAKE Noun=LAMP | Verb=TAKE Noun=BOOK | Verb=TAKE Noun=BALL", ""},
      {"quickly take lamp book", "Adverb=QUICKLY Verb=TAKE Noun=LAMP | Adverb=QUICKLY Verb=TAKE Noun=BOOK",
       ""},
      {"take lamp go north", "Verb=TAKE Noun=LAMP | Verb=GO Noun=NORTH", ""},
      {"take lamp again", "Verb=TAKE Noun=LAMP | Verb=TAKE Noun=LAMP", ""},
      {"quickly go north", "Adverb=QUICKLY Verb=GO Noun=NORTH", ""},
      {"quickly", "Adverb=QUICKLY", ""},
      {"...", "", ""},
      {"put ball in box lamp", "rejected: Verb=PUT Noun=BALL Partp=IN Noun2=BOX",
       "I don't know what to do with LAMP\n"},
      {"look at in lamp", "rejected: Verb=LOOK Prep=AT Noun=LAMP", kTooMany},
      {"look at in into on lamp", "rejected: Verb=LOOK Prep=AT Noun=LAMP", kTooMany},
      // Other replies may follow it.
      {"put ball in box with lamp", "rejected: Verb=PUT Noun=BALL Partp=IN Noun2=BOX",
       std::string(kTooMany) + " I don't know what to do with LAMP\n"},
      {"quickly take lamp quickly", "rejected: Adverb=QUICKLY Verb=TAKE Noun=LAMP", kTooMany},
      {"lamp", "rejected: ", "I Don't know how to LAMP something!\n"},
      {"xyzzy frob", "rejected: ", "I Don't know how to XYZZY something!\nI don't know what FROB means.\n"},
      // No TooManyElementsText after another reply of the same command.
      {"xyzzy at in lamp", "rejected: Prep=AT Noun=LAMP", "I Don't know how to XYZZY something!\n"},
      {"take lamp go xyzzy", "Verb=TAKE Noun=LAMP | rejected: Verb=GO", "I don't know what XYZZY means.\n"},
      {"attack troll with sword axe lamp book ball box door key north troll axe",
       "rejected: Verb=ATTACK Noun=TROLL Partp=WITH Noun2=SWORD "
       "With=SWORD,AXE,LAMP,BOOK,BALL,BOX,DOOR,KEY,NORTH,TROLL",
       kTooMany},
  };
  for (const Case& c : cases) {
    // A new rig for each row, since pronouns and AGAIN draw on earlier commands and would
    // otherwise let one row affect the next.
    ParserRig rig;
    EXPECT_EQ(rig.RunLine(c.typed), c.commands) << c.typed;
    EXPECT_EQ(rig.Output(), c.replies) << c.typed;
  }
}

// IT takes the second noun when the command before had one: after "put ball in box", "open it"
// opens BOX. With no earlier noun, "take it" leaves the noun out and is not rejected. A rejected
// command can be repeated too, with what it held: "xyzzy lamp" then "again" gives Noun=LAMP.
TEST(AnalyseCommand, PronounsAndRepetitionUseThePreviousCommand) {
  struct Case {
    std::vector<const char*> lines;
    const char* lastLine;  // the commands of the last line
  } cases[] = {
      {{"take lamp", "drop it"}, "Verb=DROP Noun=LAMP"},
      {{"put ball in box", "open it"}, "Verb=OPEN Noun=BOX"},
      {{"take lamp light it"}, "Verb=TAKE Noun=LAMP | Verb=LIGHT Noun=LAMP"},
      {{"take lamp", "put it in them"}, "Verb=PUT Noun=LAMP Partp=IN Noun2=LAMP"},
      // The pronoun handed on by a split stands for the noun of the command before.
      {{"put ball in box", "take lamp it"}, "Verb=TAKE Noun=LAMP | Verb=TAKE Noun=LAMP"},
      {{"take it"}, "Verb=TAKE"},
      {{"take lamp", "it"}, "rejected: "},
      {{"again"}, ""},
      {{"xyzzy lamp", "again"}, "Noun=LAMP"},
      {{"go north", "again north"}, "Verb=GO Noun=NORTH | rejected: "},
      {{"take lamp", "pon", "# note", "use box", "again"}, "Verb=TAKE Noun=LAMP"},
      {{"attack troll with sword axe", "repeat"},
       "Verb=ATTACK Noun=TROLL Partp=WITH Noun2=SWORD With=SWORD,AXE"},
  };
  for (const Case& c : cases) {
    ParserRig rig;
    std::string last;
    // The lines of a row share one rig and run in order; the earlier ones only set up what the
    // last refers to, so their results are overwritten.
    for (const char* line : c.lines) last = rig.RunLine(line);
    EXPECT_EQ(last, c.lastLine) << c.lines.back();
  }
}

TEST(AnalyseCommand, DebugModeShowsTheRecordOnTheScreenAndTheWithListInTheText) {
  ParserRig rig;
  rig->settings.DebugLevel = 2;
  rig.RunLine("attack troll with sword axe");
  EXPECT_EQ(rig.Output(),
            " ATTACK TROLL WITH SWORD AXE\n"
            "ATTACK: 1 4 TROLL: 2 5 WITH: 3 2 SWORD: 2 6 AXE: 2 7\n"
            "Withlist: SWORD AXE\n");
  rig.RunLine("again");
  rig.Output();
  // The numbers match the second figure after each word in the text above: ATTACK 4, TROLL 5, WITH
  // 2, SWORD 6. Withsz counts SWORD and AXE.
  const std::string record = "Verb: 4 Noun: 5 Prep: 0 Partp: 2 Noun2: 6 Adverb: 0 Withsz: 2";
  const std::string screen = rig.Finish();
  const size_t first = screen.find(record + "\n");
  // Must stop the test here: npos + 1 wraps to 0, so the search below would start again from the
  // top.
  ASSERT_NE(first, std::string::npos) << screen;
  // Starting one past the first match keeps that same copy from being found twice.
  EXPECT_NE(screen.find(record + "\n", first + 1), std::string::npos) << "shown again after the repetition";
}

}  // namespace
}  // namespace yarn
