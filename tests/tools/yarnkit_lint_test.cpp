// yarnkit check: each kind of finding on a small game, and a clean game
// without any.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/opcode_table.h"
#include "yarnkit/check.h"
#include "yarnkit/compiler.h"
#include "yarnkit/kit_files.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

// Declares nothing it leaves unused except the verb up, which the added lines use. Numbers go on
// from here: the first added room is 2 and the first added item is 1.
const std::string kBase =
    "message 0: you \"YOU\"\nverb look\nverb take\nverb up\nnoun lamp\nroom hut\n"
    "item lamp \"lamp\" at hut noun lamp\non take lamp do take lamp\non look do look\n";

// Compiles the base game with the extra lines and checks the result. The source map filled by
// Compile goes on to CheckGame. A compile error fails the test but does not stop it.
CheckReport Lint(const std::string& extra, const std::vector<std::string>& pictureDirs = {}) {
  yarn::World world;
  yarn::SourceMap map;
  std::vector<CompileError> errors;
  EXPECT_TRUE(Compile(kBase + extra, "g.yarn", world, errors, &map)) << ErrorsText(errors);
  return CheckGame(world, map, pictureDirs);
}

std::string Joined(const CheckReport& r) {
  std::string out;
  for (const std::string& f : r.findings) out += f + "\n";
  for (const std::string& n : r.notes) out += "note: " + n + "\n";
  return out;
}

TEST(YarnkitLint, EachKindOfFinding) {
  const struct {
    const char* extra;
    const char* finding;
  } cases[] = {
      {"room attic\n", "room 2 (attic) cannot be reached"},
      {"room attic\nroom loft\non up if in_room attic do goto loft\n", "room 3 (loft) cannot be reached"},
      {"item dust \"dust\" at hut\n", "item 1 (dust) is never mentioned: no condition or action names it"},
      {"item dust \"dust\" at hut\non look if here dust do look\n", "note: item 1 (dust) can never be taken"},
      {"flag rang\non up do set_flag rang\n", "flag 1 (rang) is set but never tested"},
      {"flag rang\non up if flag rang do look\n", "flag 1 (rang) is tested but never set"},
      {"var score\non up do add_var 5 score\n", "variable 1 (score) is set but never tested"},
      {"var score\non up if var_ge score 3 do look\n", "variable 1 (score) is tested but never set"},
      {"room attic picture 7\non up do goto attic\n",
       "picture R007.PAK is missing (room 2 (attic) shows it)"},
      {"on up do show_scene 4\n", "picture S004.PAK is missing (show_scene 4 shows it)"},
      {"flag rang\n", "flag 1 (rang) is declared but never used"},
      {"var score\n", "variable 1 (score) is declared but never used"},
      {"on up do dark_on\n", "dark_on is never undone"},
      {"room attic\non up if in_room hut do goto attic\n",
       "the entry on line 11 moves the player up from room 1 (hut) to room 2 (attic), but room 1 (hut) shows "
       "no exit up"},
      {"room attic\n  up hut\non up if in_room hut do goto attic\n",
       "room 2 (attic) shows an exit up to room 1 (hut), but no up entry moves the player there from it"},
      // An exit in a direction no entry moves by at all is as unusable.
      {"room attic\n  down hut\non up if in_room hut do goto attic\n",
       "room 2 (attic) shows an exit down to room 1 (hut), but no down entry moves the player there from it"},
  };
  const std::string empty = testing::TempDir() + "lint-empty";
  std::filesystem::create_directories(empty);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    const CheckReport r = Lint(c.extra, {empty});
    EXPECT_NE(Joined(r).find(c.finding), std::string::npos) << Joined(r);
  }
}

// A game that copies a value into the current room moves by the exits: a
// room behind any of the six exits of a reached room is reached, and without
// that copy only a goto reaches it.
TEST(YarnkitLint, EachOfTheSixExitsOfAReachedRoomLeadsOn) {
  for (const char* direction : {"north", "south", "east", "west", "up", "down"}) {
    SCOPED_TRACE(direction);
    const std::string rooms =
        std::string("room attic\n  ") + direction + " cellar\nroom cellar\nvar dest\non up do goto attic\n";
    EXPECT_EQ(Joined(Lint(rooms + "on look do copy_var dest current_room\n")).find("cannot be reached"),
              std::string::npos);
    EXPECT_NE(Joined(Lint(rooms)).find("room 3 (cellar) cannot be reached"), std::string::npos);
  }
}

// What check knows of an opcode comes from its row: for every action that
// names a variable or a flag, one it writes is set (a test of it finds no
// "never set") and one it reads is tested (a setting of it finds no "never
// tested"). An action added to the table is covered without a word here.
TEST(YarnkitLint, EveryActionSetsWhatItsRowWritesAndTestsWhatItReads) {
  int covered = 0;
  for (int op = yarn::kFirstActionOpcode; op <= yarn::kLastActionOpcode; ++op) {
    const yarn::OpcodeInfo* info = yarn::FindOpcode(op);
    if (info == nullptr || info->Has(yarn::kIndirect)) continue;  // indirect use silences these findings
    std::string declarations = "verb probe\n", action = "on up do " + std::string(info->name), uses;
    bool names = false;
    for (size_t i = 0; i < info->args.size(); ++i) {
      const yarn::ArgKind kind = info->args[i];
      const yarn::ArgRole role = info->roles[i];
      const std::string name = "a" + std::to_string(i);
      if (kind == yarn::ArgKind::Var || kind == yarn::ArgKind::Flag) {
        const bool var = kind == yarn::ArgKind::Var;
        names = true;
        declarations += (var ? "var " : "flag ") + name + "\n";
        action += " " + name;
        if (!yarn::Reads(role))
          uses += "on probe if " + (var ? "var_ge " + name + " 1" : "flag " + name) + " do look\n";
        if (!yarn::Writes(role))
          uses += std::string("on probe do ") + (var ? "set_var 1 " : "set_flag ") + name + "\n";
      } else {
        // The item and the noun lamp, the room hut, or a number.
        const bool lamp = kind == yarn::ArgKind::Item || kind == yarn::ArgKind::Word;
        action += lamp ? " lamp" : kind == yarn::ArgKind::Room ? " hut" : " 1";
      }
    }
    if (!names) continue;
    SCOPED_TRACE(info->name);
    ++covered;
    const std::string findings = Joined(Lint(declarations + action + "\n" + uses));
    EXPECT_EQ(findings.find("never set"), std::string::npos) << findings;
    EXPECT_EQ(findings.find("never tested"), std::string::npos) << findings;
  }
  EXPECT_GT(covered, 20);
}

TEST(YarnkitLint, AGameThatUsesEverythingHasNoFindings) {
  const std::string dir = testing::TempDir() + "lint-pictures/";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(WriteWholeFile(dir + "R002.PAK", "x"));
  ASSERT_TRUE(WriteWholeFile(dir + "b001.png", "x"));  // a picture still to be coded counts
  const CheckReport r = Lint(
      "room attic picture 2\nflag rang\nvar score\noverlay hut lamp 1\nverb climb\n"
      "on climb if in_room hut do goto attic; dark_on; set_flag rang; add_var 1 score\n"
      "on climb if flag rang, var_ge score 1 do goto hut; dark_off\n",
      {dir});
  EXPECT_EQ(Joined(r), "");
  ASSERT_FALSE(r.usage.empty());
  EXPECT_EQ(r.usage[0], "room 3 of 103");
}

}  // namespace
}  // namespace yarnkit::test
