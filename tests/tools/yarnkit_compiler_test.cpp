// The compiler on hand-written sources: how names become numbers, how an
// entry is encoded, and the errors it reports with their places.
#include <gtest/gtest.h>

#include <filesystem>

#include "yarnkit/compiler.h"
#include "yarnkit/decompiler.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/transcript.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

// Compiles a source that must succeed. A function returning a value cannot use ASSERT_TRUE, so a
// failed compile is recorded with its errors and the caller still goes on with whatever world was
// left. Warnings also arrive in errors, and they are not checked here.
yarn::World CompileOk(const std::string& source) {
  yarn::World world;
  std::vector<CompileError> errors;
  EXPECT_TRUE(Compile(source, "t.yarn", world, errors)) << ErrorsText(errors);
  return world;
}

// MaxActionWord is the index of the last element in use, not a count, hence the + 1. Leaving it
// out would drop the final action element from every comparison.
std::vector<int16_t> Table(const yarn::World& w) {
  return {w.db.ActionTable.begin(), w.db.ActionTable.begin() + w.db.header.MaxActionWord + 1};
}

// Indented lines continue the statement above them, as in the kitchen's exit and the three-line
// drop entry. The kitchen also leads to a hall that is declared only later, so compiling this
// source needs names to be resolved across the whole text. Changing a word, a text or an entry
// here shifts the numbers that NamesBecomeNumbers expects.
const char* const kSmallGame = R"(# two rooms and a lamp
game "TEST"
version 2.1
verb take get
verb drop
verb look l
noun lamp
noun north n
prep with
prep in into
message 0: you "YOU"
room kitchen "small kitchen" picture 1
  north hall
room hall "*A long hallway" picture 2 south kitchen
item lamp "brass lamp" at kitchen noun lamp light
flag lit
var score
auto 100 if not_flag lit do look; set_flag lit
on take lamp if here lamp: take lamp; say "Taken."
on drop lamp prep in|none partp with any
  if carried lamp or here lamp
  do drop lamp; say "Dropped."; add_var 5 score
on look do look; say "Taken."
)";

TEST(YarnkitCompiler, NamesBecomeNumbers) {
  const yarn::World w = CompileOk(kSmallGame);
  const auto& db = w.db;
  // The version is stored times a hundred, so 2.1 becomes 210.
  EXPECT_EQ(db.header.DatabaseVersion, 210);
  EXPECT_EQ(db.header.StartRoom, 1);  // the first room, when start is not given
  // Words are stored in upper case with a comma on both sides of each, synonyms together in one
  // slot. Slot 0 has no word, so the first declared verb is number 1.
  EXPECT_EQ(db.VerbWords[0], ",,");
  EXPECT_EQ(db.VerbWords[1], ",TAKE,GET,");
  EXPECT_EQ(db.NounWords[2], ",NORTH,N,");
  // Prepositions are numbered from 2, so that the qualifier values 0 (any)
  // and 1 (none) keep their meaning.
  EXPECT_EQ(db.header.MaxPreposition, 3);
  EXPECT_EQ(db.PrepositionWords[1], ",,");
  EXPECT_EQ(db.PrepositionWords[2], ",WITH,");
  // Printed messages take 1..51, room descriptions 52 on; the same text is
  // one message.
  EXPECT_EQ(db.Messages[0], "YOU");
  // Both the take and the look entry say "Taken.", yet it gets one number, and "Dropped." follows
  // directly as 2.
  EXPECT_EQ(db.Messages[1], "Taken.");
  EXPECT_EQ(db.Messages[2], "Dropped.");
  EXPECT_EQ(db.Messages[52], "small kitchen");
  EXPECT_EQ(db.Messages[53], "*A long hallway");
  // Only 1 and 2 are used of the printed range, but the descriptions still start at 52, so the
  // highest number is 53 and the slots between stay unused.
  EXPECT_EQ(db.header.MaxMessage, 53);
  // The first elements are exits by room number: north leads to room 2. The seventh is the
  // description in the code used for printing it, message 52 + 76 = 128, and the last is the
  // picture number.
  EXPECT_EQ(w.state.RoomTable[1], (std::array<int16_t, 8>{2, 0, 0, 0, 0, 0, 128, 1}));
  EXPECT_EQ(w.state.RoomTable[2], (std::array<int16_t, 8>{0, 1, 0, 0, 0, 0, 129, 2}));
  EXPECT_EQ(db.ItemName[0], "brass lamp");
  // Items count from 0 while rooms and nouns count from 1, so item 0 lies in room 1 and answers to
  // noun 1.
  EXPECT_EQ(w.state.ItemLocation[0], 1);
  EXPECT_EQ(db.ItemNoun[0], 1);
  EXPECT_EQ(w.state.ItemFlags[0], yarn::ITEM_FLAG_LIGHT);

  // Each entry starts with qualifier elements * 16 + action elements - 1, then verb, noun,
  // qualifiers, conditions and actions. The drop entry has 4 qualifier and 6 action elements, so
  // it starts with 4 * 16 + 5 = 0x45. A condition is argument * 32 + opcode in two elements, high
  // part first, and 128 added to the high part marks the last one. An entry without conditions
  // still carries one zero condition, 128, 0.
  const std::vector<int16_t> expected = {
      // auto 100 if not_flag lit (flag 1) do look; set_flag 1
      2, 0, 100, 128, 1 * 32 + 9, 76, 58, 1,
      // on take lamp if here lamp (item 0) do take 0; say 1
      2, 1, 1, 128, 2, 52, 0, 1,
      // on drop lamp: prep 3, prep 1, partp 2 noun 0; carried 0, or, here 0; drop, say 2, add_var 5 var 1
      0x45, 2, 1, 0xC3, 0xC1, 0x82, 0, 0, 1, 0, 0x3F, 0x80, 2, 53, 0, 2, 100, 5, 1,
      // on look do look; say 1
      1, 3, 0, 128, 0, 76, 1};
  EXPECT_EQ(Table(w), expected);
}

// The header numbers with no meaning of their own are set by "headerN",
// each into its own field, and decompiled the same way.
TEST(YarnkitCompiler, ReservedHeaderNumbers) {
  const yarn::World w = CompileOk(std::string(kSmallGame) + "header14 -3\nheader15 7\nheader17 32767\n");
  EXPECT_EQ(w.db.header.HeaderReserved14, -3);
  EXPECT_EQ(w.db.header.HeaderReserved15, 7);
  EXPECT_EQ(w.db.header.HeaderReserved17, 32767);
  const std::string source = Decompile(w, "T");
  EXPECT_NE(source.find("header14 -3\nheader15 7\nheader17 32767\n"), std::string::npos) << source;

  yarn::World unset = CompileOk(kSmallGame);
  EXPECT_EQ(Decompile(unset, "T").find("header1"), std::string::npos);
  yarn::World bad;
  std::vector<CompileError> errors;
  // 16 is not among the reserved numbers, so header16 must be refused rather than stored
  // somewhere.
  EXPECT_FALSE(Compile(std::string(kSmallGame) + "header16 1\n", "t.yarn", bad, errors));
}

// The entry that the description of the encoding takes apart.
TEST(YarnkitCompiler, EncodesTheDescribedEntry) {
  // exact: the tables as written, although no game could run on them.
  std::string source = "exact\nlast verbs 10\nlast nouns 5\nlast items 3\non 10 5 if carried 3 do drop 3\n";
  // The leading 1 stands for no qualifiers and two action elements. Condition carried 3 is 3 * 32
  // + 1 = 97, with 128 before it as the end mark on a zero high part, and drop 3 is 53, 3.
  EXPECT_EQ(Table(CompileOk(source)), (std::vector<int16_t>{1, 10, 5, 128, 97, 53, 3}));
  // 300 takes the two elements 129, 44.
  source = "exact\non 300 5 do say 300\n";
  // Verb 300 is 1 * 256 + 44, and 128 on the high part gives 129, 44. Message 300 lies above the
  // 1..51 that stand for themselves as actions, so its code is 300 + 76 = 376 = 1 * 256 + 120,
  // written as 129, 120.
  EXPECT_EQ(Table(CompileOk(source)), (std::vector<int16_t>{1, 129, 44, 5, 128, 0, 129, 120}));
}

TEST(YarnkitCompiler, ControlConditionsAndRawElements) {
  const yarn::World w = CompileOk(
      "exact\nitem a \"a\"\nitem b \"b\"\n"
      "also if not ( carried a or here b ) xor defer partial_words control 12 group 20 5 var_eq counter 7\n"
      "raw 1, 300, -2\n");
  // Splits one condition into its two elements: group(20, 47) is 47 * 32 + 20 = 1524, giving 5 and
  // 244. Arguments up to 1023 keep the high element at 127 or less, which leaves its top bit free
  // for the end mark.
  const auto group = [](int opcode, int arg) {
    return std::vector<int>{(arg * 32 + opcode) >> 8, (arg * 32 + opcode) & 255};
  };
  // An also entry has verb 0 and noun 0. The first 0 means no qualifiers and a single action
  // element.
  std::vector<int16_t> expected = {0, 0, 0};
  // The groups follow the source word for word: the connectives, brackets, defer, partial_words
  // and control 12 all share opcode 31 and differ in the argument. The last two groups belong
  // together, since var_eq counter 7 needs a second group to hold the 7.
  for (const auto& g :
       {group(31, 3), group(31, 6), group(1, 0), group(31, 1), group(2, 1), group(31, 7), group(31, 2),
        group(31, 8), group(31, 9), group(31, 12), group(20, 5), group(20, 47), group(0, 7)})
    expected.insert(expected.end(), g.begin(), g.end());
  // The second element from the end is the high part of the last group, so this sets the end mark.
  // It must happen before the action and raw elements are appended, or it would hit the wrong
  // element.
  expected[expected.size() - 2] |= 0x80;
  // The first 0 is the lone action element of an entry written without do. The raw values follow
  // unchanged, so 300 stays one element and -2 stays negative.
  expected.insert(expected.end(), {0, 1, 300, -2});
  EXPECT_EQ(Table(w), expected);
}

// The place has to match exactly, while message may be any part of the reported text, so a case
// can quote just the piece it is about.
struct BrokenSource {
  const char* source;
  const char* where;  // line:column
  const char* message;
};

// Only the first error of each source is compared. The two area limits come from the entry's first
// element, which holds the qualifier count in four bits (at most 15) and the action count less one
// in four more (at most 16). Such errors point at the start of the entry, whereas an unknown word
// points at the word itself.
TEST(YarnkitCompiler, ReportsErrorsWithTheirPlace) {
  const BrokenSource cases[] = {
      {"on take lamp do look\n", "1:4", "unknown verb word 'TAKE'"},
      {"verb take\non take do take lamp\n", "2:17", "unknown item 'lamp'"},
      {"item lamp \"x\"\nverb take\non take do take\n", "3:12", "take takes 1 argument (item), found 0"},
      {"item lamp \"x\"\nverb take\non take do take lamp lamp\n", "3:22",
       "one too many, or a ';' is missing"},
      {"verb take\non take if carried\n", "2:12", "carried takes 1 argument (item), found 0"},
      {"verb take\non take if gleaming 3\n", "2:12", "unknown condition 'gleaming'"},
      {"verb take\non take do jump\n", "2:12", "unknown action 'jump'"},
      {"verb take\non take do swap 1 2\n", "2:12",
       "unknown action 'swap': did you mean 'swap_locations', 'swap_counter' or 'swap_vars'?"},
      {"verb take\non take if carryed 1\n", "2:12", "unknown condition 'carryed': did you mean 'carried'?"},
      {"romo a\n", "1:1", "unknown statement 'romo': did you mean 'room'?"},
      {"room hut\n  north hut\n  item lamp \"lamp\" at hut\n", "3:3",
       "'item' begins a statement, but its line is indented"},
      {"verb take\nlast messages 17\non take do say 1; say 2; say 3; say 4; say 5; say 6; say 7; say 8; say "
       "9; say 10; say 11; "
       "say "
       "12; say 13; say 14; say 15; say 16; say 17\n",
       "3:1", "the action area takes 17 elements, more than 16: split it across continuation entries"},
      {"verb take\nprep in\non take prep in|in|in|in|in|in|in|in|in|in|in|in|in|in|in|in do look\n", "3:1",
       "the qualifier area takes 16 elements, more than 15"},
      {"room a\nroom a\n", "2:1", "room 'a' is already declared on line 1"},
      {"room 1: a\nroom 1: b\n", "2:1", "room 1 is already 'a'"},
      {"room 103: far\n", "1:1", "room 103 is beyond the capacity of 103 (0..102)"},
      {"flag dark\n", "1:1", "flag 'dark' is already declared (it is built in)"},
      {"message m \"unterminated\n", "1:11", "the string does not end on its line"},
      {"  room a\n", "1:3", "the first statement is indented"},
      {"teleport a\n", "1:1", "unknown statement 'teleport'"},
      {"verb take\non take if carried 1024\n", "2:20", "the item number 1024 is outside 0..1023"},
      {"verb take\non take do set_var -1 counter\n", "2:20", "a number -1 is outside 0..32767"},
      {"message m \"He said \"\"Hi, you\"\"\"\n", "1:11",
       "a text with a double quote cannot also hold a comma"},
      {"verb take\non take do say you\n", "2:16", "unknown message 'you'"},
      {"verb take\nmessage m = 0\n", "2:11", "expected the message in double quotes"},
      {"message 5 \"x\"\n", "1:9",
       "'5' cannot name a message: a name begins with a letter; to give the message "
       "its number, write the colon: message 5: NAME"},
      {"verb take\nmessage 0: m \"YOU\"\non take do say m\n", "3:16",
       "message 0 cannot be printed by an action"},
      {"on 0 do look\n", "1:4", "verb 0 marks automatic and continuation entries"},
      {"verb take\nprep in\non take prep over do look\n", "3:14", "unknown preposition word 'OVER'"},
  };
  for (const BrokenSource& c : cases) {
    SCOPED_TRACE(c.source);
    yarn::World world;
    std::vector<CompileError> errors;
    ASSERT_FALSE(Compile(c.source, "broken.yarn", world, errors));
    // Guards errors[0] below. A failed ASSERT ends the whole test, so later cases do not run after
    // it.
    ASSERT_FALSE(errors.empty());
    const std::string text = errors[0].Text();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with file, line and column.
    EXPECT_EQ(text.rfind(std::string("broken.yarn:") + c.where + ": ", 0), 0u) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

// A room without a description is described by its name, which is then a
// text like any written out, with the same limit and the same error.
TEST(YarnkitCompiler, ATextOverTheLimitIsAnErrorWrittenOutOrAsARoomsName) {
  // 200 + 1 + 55 characters, one over the limit. The underscore makes it a single name, and its
  // first 40 characters are all a, which is what the shortened name in the message shows.
  const std::string name = std::string(200, 'a') + "_" + std::string(55, 'b');  // 256 characters
  const struct {
    std::string source;
    std::string where;
    std::string message;
  } cases[] = {
      {"message m \"" + std::string(256, 'x') + "\"\n", "1:11", "the text has 256 characters, more than 255"},
      {"room " + name + "\n", "1:6",
       "room '" + std::string(40, 'a') +
           "...' has no description, so its name describes it, and the text has 256 characters, more than "
           "255: give the room a desc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    yarn::World world;
    std::vector<CompileError> errors;
    ASSERT_FALSE(Compile(c.source, "long.yarn", world, errors));
    ASSERT_FALSE(errors.empty());
    // Compares the whole text, unlike the broken sources above, so the wording, the count and the
    // cut name are all fixed here.
    EXPECT_EQ(errors[0].Text(), "long.yarn:" + c.where + ": " + c.message);
  }
  // At the limit, and with a description, the long name is fine.
  const std::string game = "message 0: you \"YOU\"\nverb look\non look do look\n";
  // Dropping one character leaves 255, the longest text allowed. The second room keeps all 256,
  // because a name that is not used as the description is not held to the text limit.
  for (const std::string& room : {name.substr(1), name + " \"a hut\""}) {
    yarn::World world;
    std::vector<CompileError> errors;
    EXPECT_TRUE(Compile(game + "room " + room + "\n", "long.yarn", world, errors)) << ErrorsText(errors);
  }
}

// One bad statement must not stop the compiler or hide the next: an exit without a room, an
// unknown statement and an unknown word in a room each give exactly one error, in source order.
TEST(YarnkitCompiler, ReportsEveryBrokenStatement) {
  yarn::World world;
  std::vector<CompileError> errors;
  EXPECT_FALSE(Compile("room a north\nteleport\nroom b \"x\" sideways c\n", "t.yarn", world, errors));
  // Has to be an ASSERT, since the lines below index three errors.
  ASSERT_EQ(errors.size(), 3u) << ErrorsText(errors);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[1].line, 2);
  EXPECT_EQ(errors[2].line, 3);
}

// Returns the text between the first marked code fence of a document and the fence that closes it.
// The marker, the line break and the opening fence must match exactly. If they are not found, the
// failure is recorded and an empty source returned, so no substring is taken from an invalid
// position.
std::string DocumentedExample(const char* doc) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(std::string(YARN_SOURCE_DIR "/docs/") + doc, text));
  const std::string open = "<!-- example -->\n```\n";
  const size_t start = text.find(open);
  EXPECT_NE(start, std::string::npos);
  if (start == std::string::npos) return {};
  const size_t end = text.find("```", start + open.size());
  return text.substr(start + open.size(), end - start - open.size());
}

// The complete examples of the documentation compile without a warning, and
// the authoring guide's plays its test.
TEST(YarnkitCompiler, DocumentedExamplesCompileAndPlay) {
  for (const char* doc : {"yarn-language.md", "authoring-guide.md"}) {
    SCOPED_TRACE(doc);
    const std::string source = DocumentedExample(doc);
    yarn::World w;
    std::vector<CompileError> errors;
    ASSERT_TRUE(Compile(source, doc, w, errors)) << ErrorsText(errors);
    // A successful compile can still leave warnings in errors, so this is a separate check from
    // the one above.
    EXPECT_TRUE(errors.empty()) << ErrorsText(errors);
    EXPECT_GT(w.db.header.MaxRoom, 1);
    std::vector<Transcript> tests;
    std::string error;
    ASSERT_TRUE(TranscriptsInSource(source, doc, tests, error)) << error;
    // An example without test blocks only has to compile; there is nothing to play.
    if (tests.empty()) continue;
    const std::string dir = testing::TempDir() + "guide-example/";
    std::filesystem::create_directories(dir);
    // The player is given a folder rather than a world, so the compiled game is first written
    // there as a database file.
    ASSERT_TRUE(WriteWholeFile(dir + "YRN01A.DAT", yarn::WriteDatabase(w)));
    for (const Transcript& t : tests) {
      std::vector<std::string> commands;
      // The commands to type begin at the second step; the first step supplies none.
      for (size_t i = 1; i < t.steps.size(); ++i) commands.push_back(t.steps[i].command);
      // Plays the commands and compares the replies with the transcript. Each mismatch is added as
      // a non-fatal failure, so one run reports them all.
      for (const std::string& failure : CheckTranscript(t, PlayTranscript(dir, 80, commands)))
        ADD_FAILURE() << failure;
    }
  }
}

}  // namespace
}  // namespace yarnkit::test
