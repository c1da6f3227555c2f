// yarnkit debug with piped input: each author command on a small compiled
// game, what it shows, and that what it changes is what the game then plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "world/writer.h"
#include "yarnkit/compiler.h"
#include "yarnkit/debugger.h"
#include "yarnkit/kit_files.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

const char* const kGame = R"(game "T"
message 0: you "YOU"
verb look
verb n
verb i
verb take
noun lamp
room hall "*A hall"
  north cellar
room cellar "damp cellar"
item lamp "brass lamp" at hall noun lamp
flag lit
var score
on look do look
on n if in_room hall do goto cellar; look
on take lamp if here lamp do take lamp; "Taken."
on i do inventory

test walk
  > n
  damp cellar
  > look
  damp cellar
)";

// The game compiled into a folder of its own, with its source map.
std::string GameFolder() {
  const std::string dir = testing::TempDir() + "debug-game/";
  std::filesystem::create_directories(dir);
  yarn::World world;
  std::vector<CompileError> errors;
  yarn::SourceMap map;
  EXPECT_TRUE(Compile(kGame, "game.yarn", world, errors, &map)) << ErrorsText(errors);
  const std::string database = yarn::WriteDatabase(world);
  map.database = yarn::DatabaseStamp(database);
  EXPECT_TRUE(WriteWholeFile(dir + "YRN01A.DAT", database));
  EXPECT_TRUE(WriteWholeFile(dir + "YRN01A.MAP", yarn::WriteSourceMap(map)));
  EXPECT_TRUE(WriteWholeFile(dir + "game.yarn", kGame));
  return dir;
}

std::string Debug(const std::string& dir, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::string error;
  RunDebugger(dir, {dir + "game.yarn"}, 80, in, out, false, error);
  EXPECT_EQ(error, "");
  return out.str();
}

TEST(YarnkitDebug, AuthorCommandsWorkOnTheGamesOwnState) {
  const std::string dir = GameFolder();
  struct Case {
    const char* input;
    std::vector<std::string> shown;  // in this order
  };
  const std::vector<Case> cases = {
      {"@where\n",
       {"@ in hall (1): A hall", "@ exits: north cellar (2)", "@ here: lamp (0) \"brass lamp\"",
        "@ carried: nothing"}},
      // A flag and a variable set, and listed; the flag tested by no entry
      // but kept in the state the game saves and undoes.
      {"@flag lit on\n@var score 7\n@flags\n@vars\n@flag lit off\n@flag lit\n",
       {"@ lit (1) = -1 (set)", "@ score (1) = 7", "@ set: lit (1)", "score (1) = 7", "@ lit (1) = 0 (clear)",
        "@ lit (1) = 0 (clear)"}},
      // The player moved: the game's own look describes the new room.
      {"@goto cellar\nlook\n", {"@ in cellar (2) now", "I'm in a damp cellar."}},
      // Given, placed, then the game's inventory and take see it so.
      {"@give lamp\ni\n@place lamp cellar\ntake lamp\n@goto cellar\ntake lamp\ni\n",
       {"@ lamp (0) is carried", "I'm carrying a brass lamp.", "@ lamp (0) is in cellar (2)", "Taken.",
        "I'm carrying a brass lamp."}},
      // The trace for one command only.
      {"@trace\nlook\n@where\nlook\n", {"@ the next command is traced", "CMD:", "@ in hall"}},
      {"n\n@undo\n@where\n", {"I'm in a damp cellar.", "Undone: N", "@ in hall (1)"}},
      // A test's commands up to the second (not played).
      {"@tests\n@run walk 2\n@where\n",
       {"game.yarn: test walk", "@    1. > n", "@    2. > look", "@ playing 1 command(s) of",
        "the next is > lo", "I'm in a damp cellar.", "@ in cellar (2)"}},
      {"@goto attic\n@flag 99 on\n@place lamp\n@var score many\n@run nothing\n@bogus\n",
       {"@ no room is named 'attic'", "@ flag 99 is outside 0..63", "@ @place ITEM ROOM",
        "@ a value is a number from -32768 to 32767", "@ no test 'nothing'",
        "@ unknown debug command 'bogus'"}},
  };
  for (const Case& c : cases) {
    const std::string out = Debug(dir, c.input);
    size_t from = 0;
    for (const std::string& text : c.shown) {
      const size_t found = out.find(text, from);
      EXPECT_NE(found, std::string::npos)
          << "\"" << text << "\" after position " << from << " for " << c.input << "in:\n"
          << out;
      if (found != std::string::npos) from = found + text.size();
    }
  }
  // The second look of the trace case is not traced: one command's trace only.
  const std::string traced = Debug(dir, "@trace\nlook\n@where\nlook\n");
  EXPECT_EQ(traced.find("CMD:", traced.find("@ in hall")), std::string::npos) << traced;
}

// Each line of @help is a row of its own on the 80-column screen.
TEST(YarnkitDebug, HelpFitsTheScreen) {
  const std::string out = Debug(GameFolder(), "@help\n");
  int lines = 0;
  std::istringstream in(out.substr(out.find("@help\n") + 6));
  for (std::string line; std::getline(in, line);) {
    if (line.find("I WANT YOU TO") != std::string::npos) break;
    EXPECT_EQ(line.rfind("@ @", 0), 0u) << "a help line wrapped: " << line;
    ++lines;
  }
  EXPECT_EQ(lines, 12);
}

TEST(YarnkitDebug, RefusesWhatItCannotPlay) {
  std::istringstream in;
  std::ostringstream out;
  std::string error;
  EXPECT_EQ(RunDebugger(testing::TempDir() + "no-such-game", {}, 80, in, out, false, error), 2);
  EXPECT_NE(error.find("not a game folder"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(RunDebugger(GameFolder(), {"/no/such/test.txt"}, 80, in, out, false, error), 2);
  EXPECT_NE(error.find("/no/such/test.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace yarnkit::test
