// Transcript tests: reading them, playing a game through the interpreter,
// judging replies (present, absent, in order, exact, patterns), failing a
// broken game, and blessing.
#include <gtest/gtest.h>

#include "support/temp_directory.h"
#include "world/writer.h"
#include "yarnkit/compiler.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/transcript.h"

namespace yarnkit::test {
namespace {

// Runs transcript text through the chain the tests share: parsing makes steps, the steps' commands
// are played against a game folder at a given screen width, and the replies are then either judged
// against the steps or blessed into new transcript text. Replies line up with steps by index, with
// the opening at 0, so a transcript must be judged against a play of its own commands. One group
// of tests plays the game folder named here; the other compiles a small game into a temporary
// folder before a test runs. Judging returns a list of failure texts, and an empty list means a
// pass.
const std::string kGame = YARN_SOURCE_DIR "/tests/games/first-steps";

Transcript Parse(const std::string& text) {
  Transcript t;
  std::string error;
  EXPECT_TRUE(ParseTranscript(text, "t.test", 1, t, error)) << error;
  return t;
}

// Starts at 1 because step 0 is the opening, which has no command: the command at index 0 here
// belongs to step 1 and to reply 1.
std::vector<std::string> Commands(const Transcript& t) {
  std::vector<std::string> c;
  for (size_t i = 1; i < t.steps.size(); ++i) c.push_back(t.steps[i].command);
  return c;
}

TEST(YarnkitTranscript, RepliesAreJudgedCommandByCommand) {
  const Transcript t = Parse(
      "# first steps\nsmall kitchen\n> get lamp\nTaken.\n!I can't\n> go north\nA long hallway, and I see "
      "here an "
      "old\nbook.\n");
  // The opening and two commands: texts before the first command belong to step 0.
  EXPECT_EQ(t.steps.size(), 3u);
  const PlayResult played = PlayTranscript(kGame, 80, Commands(t));
  ASSERT_EQ(played.problem, "");
  ASSERT_EQ(played.replies.size(), 3u);
  EXPECT_NE(played.replies[1].find("Taken."), std::string::npos);
  // A reply must not carry over what the screen showed before its command, or an absent text could
  // fail on old output.
  EXPECT_EQ(played.replies[1].find("small kitchen"), std::string::npos);
  // A text matches across the screen's line breaks.
  EXPECT_TRUE(CheckTranscript(t, played).empty());
}

TEST(YarnkitTranscript, FailuresNameTheLineTheCommandAndTheReply) {
  // The third case depends on the order in the game's reply, where the hallway comes before the
  // book: once "an old book" is found, the search for "A long hallway" goes on from there and
  // fails, though the reply does hold it.
  const struct {
    const char* text;
    const char* failure;
  } cases[] = {
      {"> get lamp\nDropped.\n", "t.test:2: > get lamp: the reply does not hold \"Dropped.\""},
      {"> get lamp\n!Taken.\n", "t.test:2: > get lamp: the reply holds \"Taken.\""},
      {"ordered\n> go north\nan old book\nA long hallway\n",
       "t.test:4: > go north: the reply does not hold \"A long hallway\" after the texts before it"},
      {"a spaceship\n> look\n", "t.test:1: the opening: the reply does not hold \"a spaceship\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Transcript t = Parse(c.text);
    const std::vector<std::string> failures = CheckTranscript(t, PlayTranscript(kGame, 80, Commands(t)));
    // Fatal, so that failures[0] is not read from an empty list.
    ASSERT_EQ(failures.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(failures[0].rfind(c.failure, 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find("it was:\n    | "), std::string::npos) << failures[0];
  }
}

TEST(YarnkitTranscript, BlessWritesTheObservedRepliesAndKeepsTheRest) {
  const Transcript t = Parse("# mine\n> get lamp\n# a note\n!Dropped\nanything\n");
  const std::string blessed = BlessTranscript(t, PlayTranscript(kGame, 80, Commands(t)));
  EXPECT_EQ(blessed.rfind("# mine\nI'm in a small kitchen", 0), 0u) << blessed;
  // The comment and the absent text stay, while the plain text "anything" gives way to the
  // observed "Taken."
  EXPECT_NE(blessed.find("> get lamp\n# a note\n!Dropped\nTaken.\n"), std::string::npos) << blessed;
  EXPECT_EQ(blessed.find("anything"), std::string::npos);
  EXPECT_EQ(blessed.find("Memory/string free"), std::string::npos);
  // What bless wrote passes.
  const Transcript again = Parse(blessed);
  // The commands are taken again from the blessed text, which shows that blessing left a playable
  // transcript.
  EXPECT_TRUE(CheckTranscript(again, PlayTranscript(kGame, 80, Commands(again))).empty());
}

TEST(YarnkitTranscript, BlocksInASourceAndBrokenFiles) {
  std::vector<Transcript> found;
  std::string error;
  ASSERT_TRUE(TranscriptsInSource(
      "verb look\ntest first\n  > look\n  kitchen\n\non look do look\ntest\n  > i\n", "g.yarn", found, error))
      << error;
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "g.yarn: test first");
  EXPECT_EQ(found[0].steps[1].line, 3);
  EXPECT_EQ(found[0].steps[1].expects[0].line, 4);
  EXPECT_EQ(found[1].steps[1].command, "i");
  Transcript t;
  EXPECT_FALSE(ParseTranscript("columns 60\n", "t.test", 1, t, error));
  EXPECT_EQ(error, "t.test:1: write columns 40 or columns 80");
  // A transcript holding nothing but a comment is refused.
  EXPECT_FALSE(ParseTranscript("# nothing\n", "t.test", 1, t, error));
  EXPECT_FALSE(ParseTranscript("> look\n~(unclosed\n", "t.test", 1, t, error));
  EXPECT_EQ(error.rfind("t.test:2: not a regular expression", 0), 0u) << error;
}

// A small game: its words, a room with a non-ASCII description, and
// commands that stop the interpreter, loop without end or end the game.
constexpr const char* kSmallGame = R"(message 0: you "YOU"
verb look
verb wait
verb break
verb quit
room hut "*Un café à côté, spaced"
on look do look
on wait do restart_scan
on break do set_var 500 1; get_indirect 2 1
on quit do game_over
)";

// Gives a test its own compiled copy of kSmallGame and a short way to judge a transcript against
// it.
class SmallGame : public yarn::test::TemporaryDirectoryTest {
 protected:
  // The base class goes first because the database is written under a bare file name while the
  // game is played from root, so both must mean the same folder by then. A fatal failure here
  // keeps the test body from running.
  void SetUp() override {
    TemporaryDirectoryTest::SetUp();
    yarn::World world;
    std::vector<CompileError> errors;
    ASSERT_TRUE(Compile(kSmallGame, "small.yarn", world, errors, nullptr));
    ASSERT_TRUE(WriteWholeFile("YRN01A.DAT", yarn::WriteDatabase(world)));
    game = root.string();
  }
  // Plays at the width the transcript itself asks for, so a "columns" line in the text takes
  // effect.
  std::vector<std::string> Check(const std::string& text, const PlayLimits& limits = {}) {
    const Transcript t = Parse(text);
    return CheckTranscript(t, PlayTranscript(game, t.columns, Commands(t), limits));
  }
  std::string game;
};

// A test must not pass a game that is broken where the test stops looking.
TEST_F(SmallGame, AGameThatStopsLoopsOrEndsEarlyFailsNamingTheCommand) {
  const struct {
    const char* test;
    const char* failure;
  } cases[] = {
      {"> look\ncafé\n> break\n",
       "t.test:3: > break: fatal error: action table entry 2 at position 12, opcode 126: variable 500 is "
       "outside "
       "its table"},
      {"> wait\n", "t.test:1: > wait: fatal error: "},
      {"> quit\n> n\n> look\nhut\n", "t.test:3: > look: the game ended before this command, at > n (line 2)"},
      {"> look\n", "t.test:1: 0 texts checked: the test plays its commands and checks nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.test);
    const std::vector<std::string> failures = Check(c.test);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind(c.failure, 0), 0u) << failures[0];
  }
  // The "smoke" line lets a test without texts pass; the same command without it is the last
  // failing case above.
  EXPECT_TRUE(Check("smoke\n> look\n").empty());
  // A command that runs past the time bound is stopped, and so named.
  const std::vector<std::string> failures = Check("> look\ncafé\n", PlayLimits{1e-6});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].rfind("t.test:1: the opening: did not finish within 1e-06 seconds", 0), 0u)
      << failures[0];
}

TEST_F(SmallGame, RepliesAreUtf8AndTextsCanBeExactOrPatterns) {
  // The plain text has two blanks before "côté" and still matches the game's single one. In the
  // pattern, the dot after "f" has to take "é" as one character, though it is two bytes in UTF-8.
  const std::vector<std::string> none =
      Check("> look\nUn café à  côté,\n=à côté, spaced\n~c.f. [àa] c[oô]t\n!~^hut\n");
  EXPECT_TRUE(none.empty()) << testing::PrintToString(none);
  // The same two blanks fail once "=" asks for an exact text. "é.à" matches across the single
  // blank, which breaks its "!", and "^Un$" fails because more text follows "Un" on its line.
  const std::vector<std::string> failures = Check("> look\n=café à  côté\n!~é.à\n~^Un$\n");
  // One reply gives three failures in line order: judging goes on after the first.
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_EQ(failures[0].rfind("t.test:2: > look: the reply does not hold \"café à  côté\"", 0), 0u)
      << failures[0];
  EXPECT_EQ(failures[1].rfind("t.test:3: > look: the reply matches \"é.à\"", 0), 0u) << failures[1];
  EXPECT_EQ(failures[2].rfind("t.test:4: > look: the reply does not match \"^Un$\"", 0), 0u) << failures[2];
  // What bless writes passes, non-ASCII text and all.
  const Transcript t = Parse("> look\n");
  const std::string blessed = BlessTranscript(t, PlayTranscript(game, 80, Commands(t)));
  EXPECT_NE(blessed.find("Un café à côté,"), std::string::npos) << blessed;
  EXPECT_TRUE(Check(blessed).empty()) << blessed;
}

// Bless writes a reply as the game wrote it, whatever the width it was played
// at, and leaves the lines it does not write where they stood.
TEST(YarnkitTranscript, BlessJoinsWrappedRowsAndKeepsLinesInPlace) {
  // "hallway" and "book" are plain texts, so blessing replaces them with the whole reply, written
  // once where "hallway" stood. The comments, the exact text and the absent text keep their places
  // around it.
  const std::string test = "> go north\n# before\nhallway\n# after the hallway\n=I see\nbook\n!nowhere\n";
  std::string at80, at40;
  for (const int columns : {80, 40}) {
    const Transcript t = Parse((columns == 40 ? "columns 40\n" : "") + test);
    std::string blessed = BlessTranscript(t, PlayTranscript(kGame, columns, Commands(t)));
    // The commands of t serve for the blessed text too, as blessing changes texts and not
    // commands.
    EXPECT_TRUE(CheckTranscript(Parse(blessed), PlayTranscript(kGame, columns, Commands(t))).empty())
        << blessed;
    (columns == 80 ? at80 : at40) = blessed.substr(blessed.find("> go north"));
  }
  // Both strings were cut at "> go north", which drops the opening and the "columns 40" line; what
  // remains must not show at which width the rows were wrapped.
  EXPECT_EQ(at40, at80);
  EXPECT_NE(
      at80.find("> go north\n# before\nA long hallway, and I see here an old book. I see an exit south.\n"
                "# after the hallway\n=I see\n!nowhere\n"),
      std::string::npos)
      << at80;
}

}  // namespace
}  // namespace yarnkit::test
