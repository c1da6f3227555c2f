// The compiler's checks of sources that would compile to a game that cannot
// work: errors for what stops the game, warnings for what can never run.
#include <gtest/gtest.h>

#include "yarnkit/compiler.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

// Seven lines of a working game; the cases add their lines after it.
const std::string kBase =
    "message 0: you \"YOU\"\n"
    "verb look\n"
    "verb take get\n"
    "noun lamp\n"
    "prep off\n"
    "room hut \"hut\"\n"
    "item lamp \"lamp\" at hut noun lamp\n";

struct Case {
  std::string source;  // after kBase, unless it begins with "!"
  const char* where;   // line:column
  const char* message;
};

std::vector<CompileError> Diagnose(const std::string& source, bool& compiled) {
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // leading "!", which is then cut off.
  const std::string text = source.rfind("!", 0) == 0 ? source.substr(1) : kBase + source;
  yarn::World world;
  std::vector<CompileError> errors;
  compiled = Compile(text, "g.yarn", world, errors);
  return errors;
}

void ExpectFirst(const std::vector<CompileError>& found, const Case& c, bool warning) {
  // An assertion that fails here leaves only this helper; ExpectEach goes on with its next case.
  ASSERT_FALSE(found.empty());
  const CompileError* match = nullptr;
  // The expected message may be just a part of the text. If several diagnoses of the wanted kind
  // contain it, the last one is kept and its position compared.
  for (const CompileError& e : found)
    if (e.warning == warning && e.Text().find(c.message) != std::string::npos) match = &e;
  ASSERT_NE(match, nullptr) << ErrorsText(found);
  EXPECT_EQ(std::to_string(match->line) + ":" + std::to_string(match->column), c.where) << match->Text();
}

// Each case fails to compile with its error, or compiles with its warning.
template <size_t N>
void ExpectEach(const Case (&cases)[N], bool warnings) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Starts as the wrong answer, so the check below can pass only through what Diagnose stores.
    bool compiled = !warnings;
    const std::vector<CompileError> found = Diagnose(c.source, compiled);
    EXPECT_EQ(compiled, warnings) << ErrorsText(found);
    ExpectFirst(found, c, warnings);
  }
}

TEST(YarnkitChecks, SourcesThatWouldStopTheGameAreErrors) {
  const Case cases[] = {
      {"!", "1:1", "the game has no action entries"},
      {"!message 0: you \"YOU\"\nroom hut \"hut\"\n", "1:1", "the game has no action entries"},
      {"!verb look\non look do look\n", "1:1", "the game has no messages: the prompt begins with message 0"},
      {"on look do set_flag 99\n", "8:21", "flag 99 is outside the flags 0..63"},
      {"on look do set_var 1 99\n", "8:22", "variable 99 is outside the variables 0..63"},
      {"on look do goto 50\n", "8:17", "room 50 is not in the room table (rooms 0..1)"},
      {"item rock \"rock\" at 50\non look do look\n", "8:21",
       "room 50 is not in the room table (rooms 0..1)"},
      {"on look do take 5\n", "8:17", "item 5 is not in the item table (items 0..0)"},
      {"on look do say 60\n", "8:16", "message 60 is not in the message table"},
      {"on look if here lamp ) do look\n", "8:22", "')' closes no group"},
      {"on look if ( ( ( ( ( ( ( here lamp ) ) ) ) ) ) ) do look\n", "8:24", "a seventh group open at once"},
      {"start 9\non look do look\n", "8:7", "the start room 9 is not in the room table"},
  };
  ExpectEach(cases, false);
}

// The capacity message counts the numbers a name can still get.
TEST(YarnkitChecks, TooManyFlagsSaysHowManyNumbersWereFree) {
  std::string flags;
  for (int i = 1; i <= 60; ++i) flags += "flag f" + std::to_string(i) + "\n";
  const Case cases[] = {{flags + "on look do look\n", "65:1",
                         "60 declared without a number, and 57 of 0..63 are free for them (0 is kept, the "
                         "interpreter's own are taken)"}};
  ExpectEach(cases, false);
}

TEST(YarnkitChecks, SourcesThatCannotWorkAsWrittenGetWarnings) {
  const Case cases[] = {
      {"on look do look\nauto 100 do look\n", "9:1", "this auto entry never runs: the automatic pass stops"},
      {"on look do look\nalso do look\n", "9:1", "this also entry never runs"},
      {"auto 150 do look\non look do look\n", "8:6", "a chance of 150 is the same as 100: write auto 100"},
      {"on take do \"No.\"\non take lamp do take lamp\n", "9:1",
       "this entry is never reached: the entry on line 8"},
      {"on look if ( here lamp do look\n", "8:12", "the group opened here is never closed"},
      {"room cellar \"cellar\" picture 1000\non look do look\n", "8:30", "picture 1000 loads R000.PAK"},
      {"on look do show_scene 1200\n", "8:23", "picture 1200 loads S200.PAK"},
      {"noun lamp\non look do look\n", "8:1", "the word LAMP is in noun 1 (line 4) already"},
      {"verb grab take\non look do look\n", "8:1", "the word TAKE is in verb 2 (line 3) already"},
      {"verb z\non look do look\n", "8:1", "the interpreter takes the line Z for itself"},
      {"verb pon\non look do look\n", "8:1", "the player can never type the verb PON alone"},
      {"room yard\non look do goto yard\n", "9:1", "moves the player without describing the new room"},
      {"noun any\non look do look\n", "8:1", "in an entry 'any' stands for any noun, never for the word ANY"},
      {"noun look\non look do look\n", "8:1",
       "the word LOOK is also a verb (line 2): first in a command it is always the verb, later always this "
       "noun"},
      {"room yard\non look do look; goto yard; \"Out.\"\n", "9:1", "moves the player without describing"},
      {"on look do \"Time    passes.\"\n", "8:12", "a run of blanks in this text shows as one blank"},
      {"message m \"A  b\"\non look do say m\n", "8:11", "a run of blanks in this text shows as one blank"},
      {"item box \"big  box\"\non look do look\n", "8:10", "a run of blanks in this text shows as one blank"},
      // Loops: a loop_start and a loop_end meet within the run of entries the
      // scan reads on from a command entry (or an automatic entry).
      {"on look do look; loop_start\nalso do look\non take do look\n", "8:1",
       "this entry's loop_start has no loop_end after it"},
      {"on take do loop_start\non look do loop_end\n", "8:1", "loop_start has no loop_end after it"},
      {"on take do look\nalso do \"Again.\"; loop_end\n", "9:1",
       "this entry's loop_end has no loop_start before it"},
      {"on look do loop_start; loop_end\nalso do look\n", "8:1",
       "this loop_end ends no loop: the loop_start before it in this entry begins its loop with the next "
       "entry"},
      {"auto 100 do loop_start\nauto 50 do loop_end\non look do look\n", "8:1",
       "loop_start has no loop_end after it"},
      {"auto 100 do loop_start\nauto 50 do loop_end\non look do look\n", "9:1",
       "loop_end has no loop_start before it"},
  };
  ExpectEach(cases, true);
}

// Entries that look alike but do run: no warning.
TEST(YarnkitChecks, EntriesThatDoRunGetNoWarning) {
  const char* const sources[] = {
      "auto 100 do look\non look do look\n",
      "on look do look; continuation_on\nalso do look\nauto 50 do look\n",
      "on take lamp do take lamp\non take do \"No.\"\n",
      "on take if here lamp do \"No.\"\non take lamp do take lamp\n",
      "on take do keep_scanning\non take lamp do take lamp\n",
      "on take do \"No.\"\non take lamp partp off do take lamp\n",
      "noun red#\nnoun bomb red#\non look do look\n",
      // A goto followed by a look, or by entries that switch continuation on,
      // or in a game whose automatic pass looks when the picture is stale.
      "room yard\non look do goto yard; look\n",
      "room yard\non look do goto yard; continuation_on\nalso do look\n",
      "room yard\nauto 100 if flag picture_stale do look\non look do goto yard\n",
      // Loops that end: broken, nested, forgotten, and through an automatic
      // entry in a command's run.
      "on look do loop_start\nalso do break_loop\nalso do loop_end; look\n",
      "on look do loop_start\nalso do loop_start\nalso do loop_end\nalso do loop_end\n",
      "on look do loop_start\nalso do forget_loop; look\n",
      "on look do loop_start\nauto 50 do look\nalso do loop_end\n",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    bool compiled = false;
    const std::vector<CompileError> found = Diagnose(source, compiled);
    EXPECT_TRUE(compiled);
    EXPECT_TRUE(found.empty()) << ErrorsText(found);
  }
}

TEST(YarnkitChecks, MessagesThatPointAtTheSlip) {
  // The position is that of the word or character at fault, not of the entry: in "on look look"
  // the second "look" is read as a noun, in column 9. A lone 0xE9 would begin a three-byte UTF-8
  // character, but a quote follows it. Some expected texts stop in mid-sentence, since ExpectFirst
  // looks for a part of the message.
  const Case cases[] = {
      {"on look do \"Hello.\" continuation_on\n", "8:21",
       "a ';' is missing between the message and 'continuation_on'"},
      {"on look do look inventory\n", "8:17", "look takes no arguments: a ';' is missing before 'inventory'"},
      {"on look iff here lamp do look\n", "8:9", "'iff' stands where the noun goes: did you mean 'if'?"},
      {"on look look\n", "8:9", "unknown noun word 'LOOK': 'look' is an action: is 'do' missing before it?"},
      {"on take lamp here lamp do look\n", "8:14", "'here' is a condition: is 'if' missing before it?"},
      {"on look do say \"caf\xe9\"\n", "8:20", "the byte 0xE9 is not UTF-8"},
      {"on look do say \"5 \xe2\x82\xac\"\n", "8:19",
       "the character '\xe2\x82\xac' (U+20AC) is not in the screen's"},
      {"on take lampp do look\n", "8:9", "unknown noun word 'LAMPP': did you mean LAMP?"},
      {"on look do take lmap\n", "8:17", "unknown item 'lmap': did you mean 'lamp'?"},
      {"verb caf\xc3\xa9\n", "8:9", "the character '\xc3\xa9' (U+00E9) cannot stand in a word"},
  };
  ExpectEach(cases, false);
}

// What the language shows as valid compiles to a game that works.
TEST(YarnkitChecks, OptionalFormsMeanWhatTheLanguageSays) {
  yarn::World w;
  std::vector<CompileError> errors;
  // A byte-order mark, a room without a description, text outside ASCII
  // that the screen has, and a participle without its noun.
  ASSERT_TRUE(
      Compile("\xEF\xBB\xBFmessage 0: you \"YOU\"\nverb switch\nnoun lamp\nprep off\nroom dark_hut\n"
              "on switch lamp partp off do \"Caf\xc3\xa9 \xc2\xbd.\"\n",
              "g.yarn", w, errors))
      << ErrorsText(errors);
  // The first room declared is room 1. Having no description, it gets its own name as one, with
  // the underscore turned into a blank. Taking 76 from the stored value gives the message number.
  EXPECT_EQ(w.db.Messages[static_cast<size_t>(w.state.RoomTable[1][yarn::ROOM_DESCRIPTION] - 76)],
            "dark hut");
  // Each accented or special character takes two bytes in the source but a single one in the
  // message: \xc3\xa9 becomes \x82 and \xc2\xbd becomes \xab.
  EXPECT_EQ(w.db.Messages[1], "Caf\x82 \xab.");
  // header, verb, noun, the participle OFF (value 2) with noun 0: any noun.
  const std::vector<int16_t> head(w.db.ActionTable.begin(), w.db.ActionTable.begin() + 5);
  // SWITCH and LAMP are the first verb and the first noun declared, hence 1 and 1; 0x82 is the
  // participle's 2 with 0x80 added.
  EXPECT_EQ(head, (std::vector<int16_t>{0x20, 1, 1, 0x82, 0}));
}

}  // namespace
}  // namespace yarnkit::test
