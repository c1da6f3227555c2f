// Transcript tests: reading them, playing a game through the interpreter,
// judging replies (present, absent, in order) and blessing.
#include <gtest/gtest.h>

#include "yarnkit/kit_files.h"
#include "yarnkit/transcript.h"

namespace yarnkit::test {
namespace {

// The texts expected below come from this game: an opening in a small kitchen, a lamp to get and a
// hallway to the north. Changing the game means changing them too.
const std::string kGame = YARN_SOURCE_DIR "/tests/games/first-steps";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failure
// the caller still gets the transcript as far as it was filled. The 1 is the line number given to
// the text's first line.
Transcript Parse(const std::string& text) {
  Transcript t;
  std::string error;
  EXPECT_TRUE(ParseTranscript(text, "t.test", 1, t, error)) << error;
  return t;
}

// Step 0 is the opening, which has no command, so the list starts at step 1. Replies keep the
// opening too, hence step i is judged against reply i.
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
  EXPECT_EQ(t.steps.size(), 3u);
  const PlayResult played = PlayTranscript(kGame, 80, Commands(t));
  ASSERT_EQ(played.problem, "");
  // Two commands give three replies, with the opening at index 0. The size is asserted first
  // because the next lines index into the list.
  ASSERT_EQ(played.replies.size(), 3u);
  EXPECT_NE(played.replies[1].find("Taken."), std::string::npos);
  // The opening's text must not turn up in the first command's reply, or a text could be matched
  // against the wrong step.
  EXPECT_EQ(played.replies[1].find("small kitchen"), std::string::npos);
  // A text matches across the screen's line breaks.
  EXPECT_TRUE(CheckTranscript(t, played).empty());
}

TEST(YarnkitTranscript, FailuresNameTheLineTheCommandAndTheReply) {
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
    ASSERT_EQ(failures.size(), 1u);
    // Only the start is compared, since the observed reply follows it in the same string.
    EXPECT_EQ(failures[0].rfind(c.failure, 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find("it was:\n    | "), std::string::npos) << failures[0];
  }
}

TEST(YarnkitTranscript, BlessWritesTheObservedRepliesAndKeepsTheRest) {
  // The opening expects nothing here, yet blessing fills it in. For the lamp, the note and the !
  // line are kept, and "anything" gives way to the observed reply.
  const Transcript t = Parse("# mine\n> get lamp\n# a note\n!Dropped\nanything\n");
  const std::string blessed = BlessTranscript(t, PlayTranscript(kGame, 80, Commands(t)));
  EXPECT_EQ(blessed.rfind("# mine\nI'm in a small kitchen", 0), 0u) << blessed;
  EXPECT_NE(blessed.find("> get lamp\n# a note\n!Dropped\nTaken.\n"), std::string::npos) << blessed;
  EXPECT_EQ(blessed.find("anything"), std::string::npos);
  EXPECT_EQ(blessed.find("Memory/string free"), std::string::npos);
  // What bless wrote passes.
  const Transcript again = Parse(blessed);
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
  EXPECT_FALSE(ParseTranscript("# nothing\n", "t.test", 1, t, error));
}

}  // namespace
}  // namespace yarnkit::test
