// The listing of a database and the comparison of two.
#include <gtest/gtest.h>

#include "yarnkit/diff.h"
#include "yarnkit/dump.h"
#include "yarnkit/kit_files.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

yarn::World FirstSteps() {
  yarn::World w;
  std::string error;
  EXPECT_TRUE(LoadDatabaseFile(YARN_SOURCE_DIR "/tests/games/first-steps/YRN01A.DAT", w, error)) << error;
  return w;
}

// Overwrites the table from its start and moves the end mark to the last new element. Older
// elements beyond it remain but are no longer in use. The new table must fit into ActionTable and
// hold at least one element.
void SetTable(yarn::World& w, const std::vector<int16_t>& table) {
  std::copy(table.begin(), table.end(), w.db.ActionTable.begin());
  w.db.header.MaxActionWord = static_cast<int16_t>(table.size() - 1);
}

// The trace numbers are the entry's number and its offset minus one, so entry 2 at 16 reads 2 15
// and the first entry reads 0 -1.
TEST(YarnkitDump, ListsEntriesWithWhatTheirNumbersStandFor) {
  const std::string dump = DumpDatabase(FirstSteps());
  for (const char* line :
       {"  DatabaseId           \"TEST\"\n", "  1  \",TAKE,GET,\"\n",
        "  entry 2 at 16 (trace CMD: 2 15): command, verb 1 (TAKE), noun 1 (LAMP)\n",
        "      elements 2 1 1 128 2 52 0 1\n", "      if   here 0 \"brass lamp\"\n",
        "      do   say 1 \"Taken.\"\n", "  entry 0 at 0 (trace CMD: 0 -1): automatic, chance 100\n",
        "      do   clear_flag 34 (picture_stale)\n",
        "  0  \"brass lamp\"  at room 1 \"small kitchen\", noun 1 (LAMP), flags 2 (light)\n"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  }
}

TEST(YarnkitDump, SaysWhereAMalformedTableGoesWrong) {
  struct Case {
    std::vector<int16_t> table;
    const char* says;
  };
  // In the first table, entry 1 promises two action elements but the table ends after the 53. In
  // the second, action 62 has only one element left for its arguments. In the third, no condition
  // group carries the 128 that marks the last one.
  const Case cases[] = {
      {{0, 3, 0, 128, 0, 76, 1, 10, 5, 128, 97, 53},
       "entry 1 at 6 (trace CMD: 1 5): MALFORMED: the action area runs past the end"},
      {{1, 10, 5, 128, 97, 62, 3, 0, 3, 0, 128, 0, 76},
       "entry 0 at 0 (trace CMD: 0 -1): MALFORMED: the arguments of an action run past the action area"},
      {{0, 3, 0, 0, 0, 0, 0},
       "entry 0 at 0 (trace CMD: 0 -1): MALFORMED: the condition list has no last group"},
  };
  for (const Case& c : cases) {
    yarn::World w = FirstSteps();
    SetTable(w, c.table);
    const std::string dump = DumpDatabase(w);
    EXPECT_NE(dump.find(c.says), std::string::npos) << dump.substr(dump.find("Action table"));
  }
  // The entry after a malformed one is listed as usual.
  yarn::World w = FirstSteps();
  // In this table the lengths of entry 0 are sound and only its action is wrong, so the listing
  // can still step over its 7 elements to entry 1.
  SetTable(w, cases[1].table);
  EXPECT_NE(DumpDatabase(w).find("  entry 1 at 7 (trace CMD: 1 6): command, verb 3 (LOOK)"),
            std::string::npos);
}

TEST(YarnkitDump, ListsEveryGeneratedDatabase) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const std::string dump = DumpDatabase(MakeStressWorld(seed));
    EXPECT_NE(dump.find("Action table"), std::string::npos);
    EXPECT_NE(dump.find("MALFORMED"), std::string::npos);  // the broken table end
  }
}

TEST(YarnkitDiff, NamesEveryDifference) {
  const yarn::World a = FirstSteps();
  // A database compared with itself gives no lines at all, so every line below comes from a change
  // made here.
  EXPECT_TRUE(DiffDatabases(a, a).empty());

  yarn::World b = a;
  b.db.Messages[1] = "Got it.";
  b.state.RoomTable[1][yarn::ROOM_NORTH] = 0;
  b.state.ItemFlags[0] = 0;
  // The higher MaxVerb is what brings verb 7 into the comparison; it is reported as a header
  // difference as well.
  b.db.header.MaxVerb = 7;
  b.db.VerbWords[7] = ",JUMP,";
  // Entry 2 starts at element 16 and its action follows five elements later, at 21.
  b.db.ActionTable[21] = 53;  // entry 2: take becomes drop
  const std::vector<std::string> lines = DiffDatabases(a, b);
  const std::vector<std::string> expected = {
      "header MaxVerb: 6 / 7",
      "verbs[7]: only in B",
      "messages[1]: \"Taken.\" / \"Got it.\"",
      "rooms[1] north: 2 / 0",
      "items[0] flags: 2 / 0",
      "action table entry 2 (element 16 / 16): 2 1 1 128 2 52 0 1 / 2 1 1 128 2 53 0 1",
  };
  EXPECT_EQ(lines, expected);
}

// The tool itself: exit statuses and files.
TEST(YarnkitCommandLine, CompilesDecompilesAndCompares) {
  const std::string kit = YARN_BINARY_DIR "/yarnkit";
  const std::string dir = testing::TempDir();
  const std::string original = YARN_SOURCE_DIR "/tests/games/first-steps/YRN01A.DAT";
  // Only the exit status is kept; the output is thrown away.
  auto run = [](const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(kit + " decompile " + original + " -o " + dir + "fs.yarn"), 0);
  EXPECT_EQ(run(kit + " compile " + dir + "fs.yarn -o " + dir + "FS.DAT"), 0);
  EXPECT_EQ(run(kit + " diff " + original + " " + dir + "FS.DAT"), 0);
  EXPECT_EQ(run(kit + " dump " + dir + "FS.DAT"), 0);
  // drop lacks its item. An error in the source is status 1, like a finding, and not the 2 of
  // wrong usage.
  ASSERT_TRUE(WriteWholeFile(dir + "bad.yarn", "verb take\non take do drop\n"));
  EXPECT_EQ(run(kit + " compile " + dir + "bad.yarn -o " + dir + "BAD.DAT"), 1);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir + "fs.yarn", text));
  // The 8 is the length of "Taken." with both quotes. The text must be present, as replace throws
  // when given npos.
  text.replace(text.find("\"Taken.\""), 8, "\"Got it.\"");
  ASSERT_TRUE(WriteWholeFile(dir + "fs.yarn", text));
  EXPECT_EQ(run(kit + " compile " + dir + "fs.yarn -o " + dir + "FS.DAT"), 0);
  EXPECT_EQ(run(kit + " diff " + original + " " + dir + "FS.DAT"), 1);
}

TEST(YarnkitDump, ControlCharactersAndStrayBytesReachNoTerminal) {
  // Some literals are cut in two because a hex escape takes in every hex digit that follows it:
  // \x9b directly before 2J would swallow the 2.
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"plain \xC3\xA9 line\n", "plain \xC3\xA9 line\n"},  // well-formed UTF-8 passes
      {"esc \x1b[2J bell \x07 del \x7f", "esc \\x1B[2J bell \\x07 del \\x7F"},
      {"csi \x9b"
       "2J",
       "csi \\x9B2J"},  // a stray C1 byte
      {"c1 \xC2\x9B"
       "2J",
       "c1 \\xC2\\x9B2J"},                 // C1 as a well-formed character
      {"cut \xE2\x82", "cut \\xE2\\x82"},  // a sequence cut short
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.text), c.shown) << c.text;

  // The listing of a word with such bytes holds none of them raw.
  yarn::World w = FirstSteps();
  // Split before AKE for the same reason, A being a hex digit. The comma after \x1b ends that
  // escape by itself.
  w.db.VerbWords[1] =
      ",T\x9b"
      "AKE\x1b,GET,";
  const std::string shown = TerminalSafe(DumpDatabase(w));
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and fail the
  // comparison with 0x20.
  for (char ch : shown) EXPECT_TRUE(ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != '\x7f'));
  // For this to hold, the backslashes of the escapes must themselves pass through unchanged.
  EXPECT_EQ(TerminalSafe(shown), shown);  // nothing left to make safe
  EXPECT_NE(shown.find("T\\x9BAKE\\x1B"), std::string::npos) << shown;
}

}  // namespace
}  // namespace yarnkit::test

namespace yarnkit::test {
namespace {

// Two added source lines are two differences, however much they renumber.
TEST(YarnkitDiff, ByNameAndEntryAnAddedLineIsOneDifference) {
  const std::string before =
      "message 0: you \"YOU\"\nmessage no \"No.\"\nverb look\nverb jump\nstart den\nroom den \"den\"\n"
      "room attic \"loft\"\nitem box \"box\" at attic\non jump if in_room den do goto attic; say no\non look "
      "do look\n";
  std::string after = before;
  // A replace of length 0 is an insertion. The new room comes before den and attic and so
  // renumbers both, and the new entry becomes entry 0.
  after.replace(after.find("room den"), 0, "message hi \"Hi.\"\nroom cellar \"cellar\"\n");
  after.replace(after.find("on jump"), 0, "on look if in_room cellar do say hi\n");
  yarn::World a, b;
  // The maps link numbers back to names and source lines. b and mb are compiled into again below,
  // so the later comparisons also need each compile to leave nothing of the previous game in them.
  yarn::SourceMap ma, mb;
  std::vector<CompileError> errors;
  ASSERT_TRUE(Compile(before, "a.yarn", a, errors, &ma)) << ErrorsText(errors);
  ASSERT_TRUE(Compile(after, "b.yarn", b, errors, &mb)) << ErrorsText(errors);
  // By number the same change gives more than eight lines, as against the three expected by name.
  EXPECT_GT(DiffDatabases(a, b).size(), 8u);
  const std::vector<std::string> expected = {
      "message hi: only in B",
      "room cellar: only in B",
      "entry 0 (b.yarn:11): only in B: on LOOK if in_room cellar do say \"Hi.\"",
  };
  EXPECT_EQ(DiffGames(a, b, ma, mb), expected);
  // A changed entry is one line with both sides.
  after = before;
  after.replace(after.find("goto attic"), 10, "goto den");
  ASSERT_TRUE(Compile(after, "b.yarn", b, errors, &mb)) << ErrorsText(errors);
  const std::vector<std::string> changed = {
      "entry 0 (a.yarn:9) / entry 0 (b.yarn:9): on JUMP if in_room den do goto attic; say \"No.\" / on JUMP "
      "if "
      "in_room den do goto den; say \"No.\""};
  EXPECT_EQ(DiffGames(a, b, ma, mb), changed);
  // A verb added before the last one is one difference, not a renumbered
  // list; the same verbs in another order are compared by number.
  after = before;
  // jump moves from verb 2 to verb 3, yet only the added word may be reported.
  after.replace(after.find("verb jump"), 0, "verb sing\n");
  ASSERT_TRUE(Compile(after, "b.yarn", b, errors, &mb)) << ErrorsText(errors);
  EXPECT_EQ(DiffGames(a, b, ma, mb), std::vector<std::string>{"verbs \",SING,\": only in B"});
  after = before;
  // The 19 characters are both verb lines with the newline between them.
  after.replace(after.find("verb look\nverb jump"), 19, "verb jump\nverb look");
  ASSERT_TRUE(Compile(after, "b.yarn", b, errors, &mb)) << ErrorsText(errors);
  const std::vector<std::string> swapped = {"verbs[1]: \",LOOK,\" / \",JUMP,\"",
                                            "verbs[2]: \",JUMP,\" / \",LOOK,\""};
  EXPECT_EQ(DiffGames(a, b, ma, mb), swapped);
}

}  // namespace
}  // namespace yarnkit::test
