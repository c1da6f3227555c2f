// Tests of the command pre-processing and the player's meta commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parser/parser.h"
#include "parser/parser_fixture.h"

namespace yarn {
namespace {

using namespace test;

// A line of count words: first, then " lamp" count - 1 times. A count of 42 is one over the limit,
// since the parser keeps 41 words, numbered 0 to 40.
std::string WordsLine(int count, const char* first) {
  std::string line = first;
  for (int i = 1; i < count; ++i) line += " lamp";
  return line;
}

// The commands column tells which stage stopped a line: RunLine gives "refused" when
// pre-processing rejects it, and "rejected: " with the record so far when the analysis does. PON
// and POFF count as meta commands when they are the whole line with no blank before them, so "pon
// lamp" and " poff" reach the analysis as unknown words.
TEST(PreprocessCommand, HandlesMetaCommandsAndRefusals) {
  const std::string puppet = "I'm only your puppet! You must figure things out for yourself!";
  const std::string use = "-USE- May NOT be the first word of your command!";
  struct Case {
    std::string typed;
    const char* commands;
    std::string replies;
  } cases[] = {
      {"# take lamp, and note this", "refused", ""},
      {"#", "refused", ""},
      {"Z", "rejected: ", "I Don't know how to Z something!\n"},  // not a meta command in 80 columns
      {"pon lamp", "rejected: Noun=LAMP", "I Don't know how to PON something!\n"},
      {" poff", "rejected: ", "I Don't know how to POFF something!\n"},
      {"?", "", ""},
      {"help", "refused", puppet},
      {"hint me", "refused", puppet},
      {"use lamp", "refused", use},
      {"Using lamp", "refused", use},
      {"take lamp with box", "Verb=TAKE Noun=LAMP Partp=WITH Noun2=BOX With=BOX", ""},
      {WordsLine(42, "with"), "refused", "Too many words! " + use},
  };
  for (const Case& c : cases) {
    ParserRig rig;
    // A typed "?" is blanked like other punctuation, so the case "?" gives an empty command and no
    // reply. HELP and HINT put a "?" into the line by substitution, and that brings the puppet
    // reply.
    rig.SetSubstitutions({",HELP,HINT,=?,"});
    EXPECT_EQ(rig.RunLine(c.typed), c.commands) << c.typed;
    EXPECT_EQ(rig.Output(), c.replies) << c.typed;
  }
}

// UNDO alone undoes unless the game has the word; the rig has no turn to
// undo, so an undo says "Nothing to undo.".
TEST(PreprocessCommand, UndoTypedAloneUndoesWhereTheGameHasNoSuchWord) {
  const std::string nothing = "Nothing to undo.\n";
  struct Case {
    const char* typed;
    std::vector<std::string> verbs;  // extra verb entries of the game
    std::vector<std::string> substitutions;
    const char* commands;
    std::string replies;
  } cases[] = {
      {"undo", {}, {}, "refused", nothing},
      {"UNDO", {}, {}, "refused", nothing},
      {"  Undo ", {}, {}, "refused", nothing},
      {"!undo", {}, {}, "refused", nothing},
      {"undo lamp", {}, {}, "rejected: Noun=LAMP", "I Don't know how to UNDO something!\n"},
      {"undo. undo",
       {},
       {},
       "rejected: ",
       "I Don't know how to UNDO something!\nI don't know what UNDO means.\n"},
      // A game with its own UNDO keeps it; !UNDO still undoes.
      {"undo", {",UNDO,UNTIE,"}, {}, "Verb=UNDO", ""},
      {"!undo", {",UNDO,UNTIE,"}, {}, "refused", nothing},
      {"undo",
       {},
       {",UNDO,=?,"},
       "refused",
       "I'm only your puppet! You must figure things out for yourself!"},
  };
  for (const Case& c : cases) {
    ParserRig rig;
    AdventureDatabase& db = rig->world.db;
    // MaxVerb is the index of the last entry, not a count: the rig fills entries 0 to 9, so an
    // added verb goes to 10.
    for (const std::string& verb : c.verbs) db.VerbWords[static_cast<size_t>(++db.header.MaxVerb)] = verb;
    // Without substitutions the list gets one entry that names no word, which makes
    // MaxSubstitution 0; an empty vector would make it -1.
    rig.SetSubstitutions(c.substitutions.empty() ? std::vector<std::string>{","} : c.substitutions);
    EXPECT_EQ(rig.RunLine(c.typed), c.commands) << c.typed;
    EXPECT_EQ(rig.Output(), c.replies) << c.typed;
  }
}

// The state an undo puts back is unsaved, also when the line undone was a
// restore (which left nothing unsaved): ending then asks first.
TEST(PreprocessCommand, UndoLeavesPlayUnsaved) {
  ParserRig rig;
  // These three calls leave one step to undo; the Depth of 0 below shows that the command used it
  // up.
  rig->undo.Clear();
  rig->undo.Capture(*rig);
  rig->undo.Commit();
  // Set after the commit, as a restore would leave it, so that a true flag at the end can come
  // only from the undo.
  rig->PlayedSinceSave = false;
  EXPECT_EQ(rig.RunLine("!UNDO"), "refused");
  EXPECT_EQ(rig->undo.Depth(), 0) << "nothing was undone";
  EXPECT_TRUE(rig->PlayedSinceSave);
}

TEST(PreprocessCommand, HelpListsTheCommandsAndTheFrontEndsKeys) {
  struct KeysPanel : Panel {
    void Hint(std::string_view) override {}
    bool Confirm(std::string_view) override { return true; }
    void Place(std::string_view) override {}
    std::string_view KeyHelp() const override { return "F1: this help\nF2: undo"; }
  } panel;
  ParserRig plain;
  EXPECT_EQ(plain.RunLine("!help"), "refused");
  // Output empties the printer text, so the listing is kept for the checks that follow.
  const std::string listed = plain.Output();
  for (const char* part : {"Commands:", "UNDO or !UNDO: ", "!RESTORE: ", "Z: ", "PON and POFF: "})
    EXPECT_NE(listed.find(part), std::string::npos) << part << " in " << listed;
  EXPECT_EQ(listed.find("Keys:"), std::string::npos) << listed;
  ParserRig keys;
  // The panel is declared before the rig that points to it, so it outlives the rig.
  keys->panel = &panel;
  keys.RunLine("!HELP");
  EXPECT_NE(keys.Output().find("Keys:\nF1: this help\nF2: undo\n"), std::string::npos) << keys.Output();
}

TEST(PreprocessCommand, PrinterSwitches) {
  ParserRig rig;
  // The rig starts with the echo on; without this line PON would have nothing to change.
  rig->PrinterEcho = false;
  rig.RunLine("pon");
  EXPECT_TRUE(rig->PrinterEcho);
  EXPECT_EQ(rig.printer.width, 132);
  rig.RunLine("POFF");
  EXPECT_FALSE(rig->PrinterEcho);
  EXPECT_EQ(rig.printer.text, "");
}

TEST(PreprocessCommand, ZSwitchesThePictureInFortyColumns) {
  ParserRig rig(40);
  int16_t& picturesOn = rig->Flag(FLAG_PICTURES_ON);
  picturesOn = kTrue;
  rig->screen.MoveTo(23, 5);
  // Something for the first switch to clear: this text must be gone from row 23 afterwards.
  rig->screen.Write("old text");

  EXPECT_EQ(rig.RunLine("z"), "refused");
  EXPECT_EQ(picturesOn, kFalse);
  EXPECT_EQ(rig->screen.RowText(23).find("old text"), std::string::npos);
  EXPECT_EQ(rig->screen.Row(), 1);
  EXPECT_EQ(rig->screen.Column(), 1);

  EXPECT_EQ(rig.RunLine("Z"), "refused");
  EXPECT_EQ(picturesOn, kTrue);
  // With the picture on, the cursor goes to row 21; with it off, to row 1.
  EXPECT_EQ(rig->screen.Row(), 21);
  EXPECT_EQ(rig->screen.Column(), 1);
  EXPECT_EQ(rig.Output(), "");

  // The blank in front makes Z an ordinary word even in 40 columns, so the flag must keep its
  // value.
  EXPECT_EQ(rig.RunLine(" z"), "rejected: ");
  EXPECT_EQ(picturesOn, kTrue);
}

TEST(PreprocessCommand, DebugModeListsTheWordsOfARefusedLine) {
  ParserRig rig;
  rig->settings.DebugLevel = 2;
  EXPECT_EQ(rig.RunLine(WordsLine(42, "take")), "refused");
  // The prepared line, the refusal, then the first 41 words, wrapped on the
  // screen; read here as one paragraph.
  std::string expected = " " + test::UpperAscii(WordsLine(42, "take")) + " Too many words! TAKE: 1 1";
  // The 42nd word was refused, so the list holds TAKE and 40 times LAMP, each with type 2 for a
  // noun and noun number 1.
  for (int i = 1; i < 41; ++i) expected += " LAMP: 2 1";
  std::string output = rig.Output();
  std::replace(output.begin(), output.end(), '\n', ' ');
  // The word list ends with a line end, which the replacement above turned into this last blank.
  EXPECT_EQ(output, expected + " ");
}

}  // namespace
}  // namespace yarn
