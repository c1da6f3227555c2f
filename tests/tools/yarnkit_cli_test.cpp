// The yarnkit command line: exit statuses (0 done, 1 findings, 2 usage) with
// one-line messages, and each subcommand's main path.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "yarnkit/kit_files.h"
#include "yarnkit/pak.h"

namespace yarnkit::test {
namespace {

// Runs the built yarnkit program through the shell and judges it by exit status, by its output and
// by the files it leaves behind. Kit is the one route to the tool, and tests then search the text
// it returns. Each test that needs files writes its own small sources under the test temp
// directory, and later commands read what earlier ones wrote, so the order of the steps inside a
// test matters. Paths go into the command line unquoted, so those directories must hold no blanks
// or shell characters. The stale map test also plays games with yarnspin, and the Makefile test
// runs make.
const std::string kKit = YARN_BINARY_DIR "/yarnkit";

struct Outcome {
  // Stays -1 when the command could not be started or did not exit by itself; no real exit status
  // is -1, so a comparison with an expected one fails.
  int status = -1;
  std::string out;  // stdout and stderr together
};

// Reads the pipe to its end before pclose: pclose waits for the child, and a child with more
// output than the pipe holds would otherwise still be blocked in its write. The appended 2>&1 is
// what brings error messages into the same text.
Outcome Kit(const std::string& arguments) {
  Outcome o;
  FILE* pipe = popen((kKit + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return o;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) o.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit status itself. WEXITSTATUS has a meaning only after
  // WIFEXITED, so death by a signal becomes -1.
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

TEST(YarnkitCommandLine, UsageErrorsExitWithTwoAndOneLine) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"", "yarnkit: no subcommand given"},
      {"frobnicate", "yarnkit: unknown subcommand 'frobnicate'"},
      {"compile x.yarn", "yarnkit: --output is required (yarnkit compile --help shows its arguments)"},
      {"diff a.dat", "yarnkit: b is required (yarnkit diff --help shows its arguments)"},
      {"png2pak a.png -o b.pak --palette 3", "--palette"},
      {"dump /nonexistent/YRN01A.DAT", "/nonexistent/YRN01A.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome o = Kit(c.arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
    // The first newline must also be the last character, which makes the output exactly one line.
    // Empty output would pass here as well, since npos equals 0 - 1 in size_t, so the message
    // check above is what demands some text.
    EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << o.out;
  }
  // Help that was asked for is a success, unlike the missing arguments above.
  EXPECT_EQ(Kit("--help").status, 0);
  EXPECT_EQ(Kit("compile --help").status, 0);
}

TEST(YarnkitCommandLine, CompileWarnsAndWerrorFails) {
  const std::string dir = testing::TempDir();
  ASSERT_TRUE(WriteWholeFile(dir + "w.yarn",
                             "message 0: you \"YOU\"\nverb look\nroom hut\non look do look\nalso do look\n"));
  Outcome o = Kit("compile " + dir + "w.yarn -o " + dir + "W.DAT");
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("w.yarn:5:1: warning: this also entry never runs"), std::string::npos) << o.out;
  // The same source and the same finding: only the word warning turns into error and the status
  // from 0 to 1.
  o = Kit("compile --Werror " + dir + "w.yarn -o " + dir + "W.DAT");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.out.find("w.yarn:5:1: error: this also entry never runs"), std::string::npos) << o.out;
}

// No output may replace an input, the secondary ones included: the room
// picture pak2png draws first, the one png2pak takes colours from, and the
// source map compile writes beside the database.
TEST(YarnkitCommandLine, NoOutputReplacesAnyInput) {
  const std::string dir = testing::TempDir() + "kit-inputs/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string pictures = YARN_SOURCE_DIR "/games/demo/pictures/";
  ASSERT_EQ(Kit("png2pak " + pictures + "R003.png -o " + dir + "R003.PAK").status, 0);
  ASSERT_EQ(Kit("png2pak " + pictures + "B001.png -o " + dir + "B001.PAK --rect 144,74,28,24").status, 0);
  std::string room, kept;
  ASSERT_TRUE(ReadWholeFile(dir + "R003.PAK", room));
  const std::string source = "message 0: you \"YOU\"\nverb look\nroom hut\non look do look\n";
  ASSERT_TRUE(WriteWholeFile(dir + "GAME.MAP", source));
  ASSERT_TRUE(WriteWholeFile(dir + "game.yarn", source));
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"pak2png " + dir + "B001.PAK --over " + dir + "R003.PAK -o " + dir + "R003.PAK",
       dir + "R003.PAK: is the input file"},
      {"png2pak " + pictures + "B001.png --like " + dir + "R003.PAK -o " + dir + "./R003.PAK",
       "R003.PAK: is the input file"},
      {"compile " + dir + "GAME.MAP -o " + dir + "GAME.DAT",
       dir + "GAME.MAP: is the input file, and the source map of " + dir + "GAME.DAT would replace it"},
      {"compile " + dir + "game.yarn -o " + dir + "OTHER.MAP",
       dir + "OTHER.MAP: is also the name of its own source map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome o = Kit(c.arguments);
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
  }
  ASSERT_TRUE(ReadWholeFile(dir + "R003.PAK", kept));
  EXPECT_EQ(kept, room);
  ASSERT_TRUE(ReadWholeFile(dir + "GAME.MAP", kept));
  EXPECT_EQ(kept, source);
  EXPECT_FALSE(std::filesystem::exists(dir + "GAME.DAT"));
  EXPECT_FALSE(std::filesystem::exists(dir + "OTHER.MAP"));
}

// A game with a test block: the block is no part of the game, yarnkit test
// plays it, and bless rewrites it in place.
TEST(YarnkitCommandLine, TestPlaysTheBlocksOfASourceAndBlesses) {
  const std::string dir = testing::TempDir() + "kit-test/";
  std::filesystem::create_directories(dir);
  const std::string source =
      "message 0: you \"YOU\"\nverb look\nroom hut\non look do look\n"
      "test looking\n  > look\n  a hut\n  !too dark\n\n# the end\n";
  ASSERT_TRUE(WriteWholeFile(dir + "g.yarn", source));
  ASSERT_EQ(Kit("compile " + dir + "g.yarn -o " + dir + "YRN01A.DAT").status, 0);
  Outcome o = Kit("test " + dir + " " + dir + "g.yarn");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("PASS " + dir + "g.yarn: test looking (1 command)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("1 test, 1 command: 1 passed, 0 failed"), std::string::npos) << o.out;

  ASSERT_TRUE(WriteWholeFile(dir + "bad.test", "> look\na palace\n"));
  o = Kit("test " + dir + " " + dir + "bad.test");
  EXPECT_EQ(o.status, 1) << o.out;
  EXPECT_NE(o.out.find("bad.test:2: > look: the reply does not hold \"a palace\""), std::string::npos)
      << o.out;
  EXPECT_EQ(Kit("test " + dir + " " + dir + "missing.test").status, 2);

  ASSERT_EQ(Kit("test --bless " + dir + " " + dir + "g.yarn").status, 0);
  std::string blessed;
  ASSERT_TRUE(ReadWholeFile(dir + "g.yarn", blessed));
  // The absent text stays after the text it followed.
  EXPECT_NE(blessed.find("test looking\n  > look\n  I'm in a hut.\n  !too dark\n\n# the end\n"),
            std::string::npos)
      << blessed;
  EXPECT_EQ(Kit("compile " + dir + "g.yarn -o " + dir + "YRN01A.DAT").status, 0);
  EXPECT_EQ(Kit("test " + dir + " " + dir + "g.yarn").status, 0);
}

// A test whose play stops with a fatal error is not blessed with what it
// printed: bless says so and fails, and blesses the others.
TEST(YarnkitCommandLine, BlessLeavesATestThatStoppedAndFails) {
  const std::string dir = testing::TempDir() + "kit-bless-fatal/";
  std::filesystem::create_directories(dir);
  const std::string source =
      "message 0: you \"YOU\"\nverb look\nverb crash\nroom hut\nvar v\non look do look\n"
      "on crash do set_var 999 v; get_indirect v v\n"
      "test broken\n  > crash\n  it works\ntest looking\n  > look\n  hut\n";
  ASSERT_TRUE(WriteWholeFile(dir + "g.yarn", source));
  const Outcome o = Kit("test --bless " + dir + "g.yarn");
  EXPECT_EQ(o.status, 1) << o.out;
  EXPECT_NE(o.out.find("FAIL " + dir + "g.yarn: test broken (not blessed)\n  " + dir +
                       "g.yarn:9: > crash: fatal error: "),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("blessed " + dir + "g.yarn (1 test)"), std::string::npos) << o.out;
  std::string blessed;
  ASSERT_TRUE(ReadWholeFile(dir + "g.yarn", blessed));
  EXPECT_NE(blessed.find("test broken\n  > crash\n  it works\ntest looking\n  > look\n  I'm in a hut.\n"),
            std::string::npos)
      << blessed;
}

// The blocks run in source order, --only runs one, a source given as the game
// is compiled first, and a database the source no longer compiles to is
// refused rather than tested.
TEST(YarnkitCommandLine, TestRunsBlocksInOrderAndNeverAnOutOfDateGame) {
  const std::string dir = testing::TempDir() + "kit-order/";
  std::filesystem::create_directories(dir);
  const std::string game = "message 0: you \"YOU\"\nverb look\nroom hut\non look do look\n";
  const std::string tests = "test first\n  > look\n  hut\ntest second\n  > look\n  !palace\n";
  ASSERT_TRUE(WriteWholeFile(dir + "g.yarn", game + tests));
  Outcome o = Kit("test " + dir + "g.yarn");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_LT(o.out.find("test first"), o.out.find("test second")) << o.out;
  o = Kit("test --only second " + dir + "g.yarn");
  EXPECT_EQ(o.out.find("test first"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("1 test, 1 command: 1 passed"), std::string::npos) << o.out;
  EXPECT_EQ(Kit("test --only third " + dir + "g.yarn").out,
            "yarnkit: no test named third (--only takes a test "
            "block's name or a transcript file's name)\n");

  ASSERT_EQ(Kit("compile " + dir + "g.yarn -o " + dir + "YRN01A.DAT").status, 0);
  EXPECT_EQ(Kit("test " + dir + " " + dir + "g.yarn").status, 0);
  ASSERT_TRUE(WriteWholeFile(dir + "g.yarn", game + "room shed\n" + tests));
  o = Kit("test " + dir + " " + dir + "g.yarn");
  EXPECT_EQ(o.status, 2) << o.out;
  EXPECT_NE(o.out.find(": not what " + dir + "g.yarn compiles to (the source has changed since)"),
            std::string::npos)
      << o.out;
}

TEST(YarnkitCommandLine, CheckReportsFindingsWithStatusOne) {
  const std::string dir = testing::TempDir() + "kit-check/";
  std::filesystem::create_directories(dir);
  // No exit and no action leads to the attic, which as the second room gets number 2.
  ASSERT_TRUE(WriteWholeFile(dir + "g.yarn",
                             "message 0: you \"YOU\"\nverb look\nroom hut\nroom attic\non look do look\n"));
  Outcome o = Kit("check " + dir + "g.yarn");
  EXPECT_EQ(o.status, 1) << o.out;
  EXPECT_NE(o.out.find(dir + "g.yarn: room 2 (attic) cannot be reached"), std::string::npos) << o.out;
  // The leading newline ties the match to a whole line, so a count such as 11 would not pass for
  // 1.
  EXPECT_NE(o.out.find("\n1 finding\n"), std::string::npos) << o.out;
  // The database and its source map beside it give the same names.
  ASSERT_EQ(Kit("compile " + dir + "g.yarn -o " + dir + "YRN01A.DAT").status, 0);
  o = Kit("check " + dir + "YRN01A.DAT");
  EXPECT_EQ(o.status, 1) << o.out;
  EXPECT_NE(o.out.find("room 2 (attic) cannot be reached"), std::string::npos) << o.out;
  ASSERT_TRUE(
      WriteWholeFile(dir + "ok.yarn", "message 0: you \"YOU\"\nverb look\nroom hut\non look do look\n"));
  // The same game without the attic has no findings; this shows that the 1 above came from that
  // room alone.
  EXPECT_EQ(Kit("check " + dir + "ok.yarn").status, 0);
  EXPECT_EQ(Kit("check " + dir + "none.yarn").status, 2);
}

// A new project: its game compiles without a warning, passes its check and
// its test, and its picture codes; a folder that exists is refused.
TEST(YarnkitCommandLine, NewMakesAProjectThatWorks) {
  const std::string dir = testing::TempDir() + "kit-new/";
  // The new subcommand refuses a folder that exists, so the remains of an earlier run would make
  // this test fail.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The folder's name is used twice by the tool: as it stands for the source file, and as the
  // title "CELLAR QUEST", in capitals with the underscore turned into a space.
  const std::string game = dir + "cellar_quest/";
  ASSERT_EQ(Kit("new " + game).status, 0);
  for (const char* file : {"cellar_quest.yarn", "Makefile", "pictures/pictures.txt", "pictures/R001.png"})
    EXPECT_TRUE(std::filesystem::exists(game + file)) << file;
  // The test makes the build folder itself, before the commands that write the database and the
  // picture into it.
  std::filesystem::create_directories(game + "build");
  Outcome o = Kit("compile --Werror " + game + "cellar_quest.yarn -o " + game + "build/YRN01A.DAT");
  EXPECT_EQ(o.status, 0) << o.out;
  // Status 0 under --Werror already rules out warnings; the empty output also rules out any other
  // chatter.
  EXPECT_EQ(o.out, "");
  o = Kit("png2pak " + game + "pictures/R001.png -o " + game + "build/R001.PAK --palette 0 --background 17");
  EXPECT_EQ(o.status, 0) << o.out;
  o = Kit("check " + game + "cellar_quest.yarn");
  EXPECT_EQ(o.status, 0) << o.out;
  o = Kit("test " + game + "build " + game + "cellar_quest.yarn");
  EXPECT_EQ(o.status, 0) << o.out;
  std::string source;
  ASSERT_TRUE(ReadWholeFile(game + "cellar_quest.yarn", source));
  EXPECT_NE(source.find("game \"CELLAR QUEST\""), std::string::npos);
  o = Kit("new " + game);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.out.find("exists already"), std::string::npos) << o.out;
}

// A source map left beside another build of the database (a copied DAT, an
// old map) names no source line in a fatal error and no names in dump.
TEST(YarnkitCommandLine, AStaleSourceMapIsNotUsed) {
  const std::string dir = testing::TempDir() + "kit-stale-map/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string head = "message 0: you \"YOU\"\nverb look\nverb jump\nroom hall \"hall\"\nvar v\n";
  // This compiles without an error; the fault shows only when the game is played and jump is
  // typed.
  const std::string fault = "on jump do set_var 99 v; get_indirect v v\n";
  ASSERT_TRUE(WriteWholeFile(dir + "g.yarn", head + "on look do look\n" + fault));
  ASSERT_EQ(Kit("compile " + dir + "g.yarn -o " + dir + "YRN01A.DAT").status, 0);
  std::string oldMap;
  // Compiling wrote the map beside the database. It is kept here because the next compile writes
  // its own.
  ASSERT_TRUE(ReadWholeFile(dir + "YRN01A.MAP", oldMap));
  // Feeds two input lines to yarnspin's plain frontend and returns all it prints. The exit status
  // is dropped, as only the text of the fatal error matters here.
  auto play = [&] {
    Outcome o;
    FILE* pipe = popen(
        ("printf '80\\njump\\n' | " YARN_BINARY_DIR "/yarnspin --frontend=plain " + dir + " 2>&1").c_str(),
        "r");
    if (pipe == nullptr) return o;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) o.out.append(buffer, n);
    pclose(pipe);
    return o;
  };
  EXPECT_NE(play().out.find("g.yarn:7: action table entry 1"), std::string::npos);
  // One more entry before the faulty one: the old map would say line 7.
  ASSERT_TRUE(
      WriteWholeFile(dir + "g.yarn", head + "on look if var_zero v do look\non look do look\n" + fault));
  ASSERT_EQ(Kit("compile " + dir + "g.yarn -o " + dir + "YRN01A.DAT").status, 0);
  EXPECT_NE(play().out.find("g.yarn:8: action table entry 2"), std::string::npos);
  // Puts the first build's map beside the second build's database, the mismatch that has to be
  // noticed.
  ASSERT_TRUE(WriteWholeFile(dir + "YRN01A.MAP", oldMap));
  const std::string out = play().out;
  EXPECT_EQ(out.find("g.yarn:"), std::string::npos) << out;
  // The entry number must still be reported without a usable map; only the file and line go.
  EXPECT_NE(out.find("action table entry 2"), std::string::npos) << out;
  EXPECT_EQ(Kit("dump " + dir + "YRN01A.DAT").out.find("g.yarn:"), std::string::npos);
}

// The project's Makefile: `make test` plays the tests of a game that has
// check findings (scenery never taken is one), and `make check` still fails.
TEST(YarnkitCommandLine, NewProjectMakeTestRunsWhateverCheckFinds) {
  if (std::system("make --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no make";
  const std::string dir = testing::TempDir() + "kit-new-make/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string game = dir + "scenery/";
  ASSERT_EQ(Kit("new " + game).status, 0);
  std::string source;
  ASSERT_TRUE(ReadWholeFile(game + "scenery.yarn", source));
  const std::string item = "item lamp ";
  // Checked first because inserting at npos would throw instead of failing the test with a
  // message.
  ASSERT_NE(source.find(item), std::string::npos);
  // No entry of the game speaks of the birches, which is what gives check something to find while
  // the game's own test still passes.
  source.insert(source.find(item), "item birches \"birch trees\" at clearing\n");
  ASSERT_TRUE(WriteWholeFile(game + "scenery.yarn", source));
  // Runs one target in the new project. YARNKIT= on make's command line overrides the Makefile's
  // own setting, so the freshly built tool is used, and each target gets its own log, named after
  // it.
  auto make = [&](const std::string& target) {
    return WEXITSTATUS(std::system(
        ("make -s -C " + game + " " + target + " YARNKIT=" + kKit + " >" + dir + target + ".log 2>&1")
            .c_str()));
  };
  // Compared with 0 and not with 1, because make reports a failed recipe with its own status and
  // not that of the command.
  EXPECT_NE(make("check"), 0);
  std::string log;
  ASSERT_TRUE(ReadWholeFile(dir + "check.log", log));
  EXPECT_NE(log.find("(birches) is never mentioned"), std::string::npos) << log;
  EXPECT_EQ(make("test"), 0);
  ASSERT_TRUE(ReadWholeFile(dir + "test.log", log));
  EXPECT_NE(log.find("1 passed, 0 failed"), std::string::npos) << log;
}

// png2pak warns of every loss; --like takes a room picture's colours,
// pakinfo shows them and pak2png --over draws an overlay on its room.
TEST(YarnkitCommandLine, PicturesOfTheDemo) {
  const std::string dir = testing::TempDir() + "kit-pictures/";
  std::filesystem::create_directories(dir);
  const std::string pictures = YARN_SOURCE_DIR "/games/demo/pictures/";
  Outcome o = Kit("png2pak " + pictures + "R003.png -o " + dir + "R003.PAK --palette 0 --background 16");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_EQ(o.out, "");
  o = Kit("pakinfo " + dir + "R003.PAK");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("background 16, palette 0: colours #000000 #55ff55 #ff5555 #ffff55"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("rectangle 0,0,320,160 (x, y, width, height)"), std::string::npos) << o.out;
  o = Kit("png2pak " + pictures + "B001.png -o " + dir + "B001.PAK --rect 144,74,28,24 --like " + dir +
          "R003.PAK");
  EXPECT_EQ(o.status, 0) << o.out;
  o = Kit("pakinfo " + dir + "B001.PAK");
  EXPECT_NE(o.out.find("background 16, palette 0"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("rectangle 144,74,28,24"), std::string::npos) << o.out;
  EXPECT_EQ(Kit("pak2png " + dir + "B001.PAK --over " + dir + "R003.PAK -o " + dir + "over.png").status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "over.png"));
  EXPECT_EQ(Kit("pakinfo " + dir + "missing.PAK").status, 2);
  // An overlay drawn alone: a yellow patch fits a yellow background best,
  // which would turn the room's black one yellow. It is coded, with a warning;
  // --like codes it with the room's colours and no warning.
  Image patch;
  patch.width = 40;
  patch.height = 20;
  patch.pixels.assign(40 * 20, yarn::Rgb{255, 255, 85});
  std::string error;
  ASSERT_TRUE(WritePng(dir + "patch.png", patch, error)) << error;
  o = Kit("png2pak " + dir + "patch.png -o " + dir + "B009.PAK");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(
      o.out.find("warning: an overlay sets the whole screen's colours, and background 14, palette 0 fit "
                 "this image alone: give --like"),
      std::string::npos)
      << o.out;
  o = Kit("png2pak " + dir + "patch.png -o " + dir + "B009.PAK --like " + dir + "R003.PAK");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_EQ(o.out, "");
  o = Kit("png2pak " + dir + "patch.png -o " + dir + "S009.PAK");
  EXPECT_EQ(o.out, "");
  // A name the interpreter would not load: the kind taken from its first
  // letter is said, and --kind gives it.
  o = Kit("png2pak " + dir + "patch.png -o " + dir + "rocks.pak");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("rocks.pak: coded as a room picture, from the first letter of its name"),
            std::string::npos)
      << o.out;
  o = Kit("png2pak " + dir + "patch.png -o " + dir + "rocks.pak --kind scene");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_EQ(o.out, "");
  o = Kit("png2pak " + dir + "patch.png -o " + dir + "B010.PAK --kind room");
  EXPECT_EQ(o.out, "") << "a room picture has no overlay's warning";
}

}  // namespace
}  // namespace yarnkit::test
