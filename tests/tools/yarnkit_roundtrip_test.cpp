// Decompiling a database and compiling the source gives the same tables,
// and a database that yarnkit wrote comes back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "yarnkit/compiler.h"
#include "yarnkit/decompiler.h"
#include "yarnkit/kit_files.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

void ExpectRoundTrip(const yarn::World& original, const std::string& name) {
  SCOPED_TRACE(name);
  const std::string source = Decompile(original, name);
  yarn::World compiled;
  std::vector<CompileError> errors;
  ASSERT_TRUE(Compile(source, name + ".yarn", compiled, errors)) << ErrorsText(errors) << source;
  ExpectSameTables(original, compiled);

  // The byte comparison starts from the compiled world's own output, not from the original's file,
  // so a hand-written layout that differs is no failure here.
  const std::string written = yarn::WriteDatabase(compiled);
  yarn::World reread, again;
  yarn::DatabaseError error;
  ASSERT_TRUE(yarn::ParseDatabase(written, reread, error)) << error.Text();
  ASSERT_TRUE(Compile(Decompile(reread, name), name + ".yarn", again, errors)) << ErrorsText(errors);
  EXPECT_EQ(yarn::WriteDatabase(again), written);
}

TEST(YarnkitRoundTrip, EveryDatabaseInTheRepository) {
  int databases = 0;
  // The macro is a string literal, so the path is joined at compile time. The search goes exactly
  // one directory deep: a game's databases must lie directly in its own directory.
  for (const auto& dir : std::filesystem::directory_iterator(YARN_SOURCE_DIR "/tests/games")) {
    if (!dir.is_directory()) continue;
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test:
      // YRN01A.DAT passes, while a .DAT file of another name gives npos and is skipped. Both
      // comparisons are case-sensitive.
      if (file.path().extension() != ".DAT" || file.path().filename().string().rfind("YRN", 0) != 0) continue;
      yarn::World world;
      std::string error;
      // Unlike a failure inside the helper, a database that does not load ends the whole test
      // here, and the ones after it are not tried.
      ASSERT_TRUE(LoadDatabaseFile(file.path().string(), world, error)) << error;
      ExpectRoundTrip(world, file.path().filename().string());
      ++databases;
    }
  }
  // Without this count a wrong path filter would leave the loop with nothing to do and the test
  // would pass.
  EXPECT_GT(databases, 0);
}

// Generated databases with every opcode, odd word entries, texts with
// quotes, commas and line ends, raw entries and a broken table end.
TEST(YarnkitRoundTrip, GeneratedDatabases) {
  // The seed becomes part of the name, SEED1 to SEED6, so the trace of a failure tells which world
  // to generate again.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    ExpectRoundTrip(MakeStressWorld(seed), "SEED" + std::to_string(seed));
}

TEST(YarnkitRoundTrip, EmptyDatabase) {
  yarn::World empty;
  yarn::DatabaseError error;
  // The written text is complete before the parser starts, so the same world can be both source
  // and target. The trip then begins with what the loader makes of an empty database rather than
  // with a default world.
  ASSERT_TRUE(yarn::ParseDatabase(yarn::WriteDatabase(empty), empty, error)) << error.Text();
  ExpectRoundTrip(empty, "EMPTY");
}

// Values the loader accepts but no source would write: negative and
// out-of-range noun, description, location and picture codes, and words and
// texts of every byte.
TEST(YarnkitRoundTrip, ValuesOutsideTheirTables) {
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas below convert to it only as long as they capture
    // nothing.
    void (*change)(yarn::World&);
  } cases[] = {
      {"negative item noun", [](yarn::World& w) { w.db.ItemNoun[0] = -1; }},
      {"most negative item noun", [](yarn::World& w) { w.db.ItemNoun[0] = -32768; }},
      {"item noun past the nouns", [](yarn::World& w) { w.db.ItemNoun[0] = 999; }},
      {"negative description", [](yarn::World& w) { w.state.RoomTable[1][yarn::ROOM_DESCRIPTION] = -5; }},
      {"description below 76", [](yarn::World& w) { w.state.RoomTable[1][yarn::ROOM_DESCRIPTION] = 3; }},
      {"description past the messages",
       [](yarn::World& w) { w.state.RoomTable[1][yarn::ROOM_DESCRIPTION] = 32767; }},
      {"negative exit", [](yarn::World& w) { w.state.RoomTable[1][yarn::ROOM_NORTH] = -7; }},
      {"exit past the rooms", [](yarn::World& w) { w.state.RoomTable[1][yarn::ROOM_SOUTH] = 500; }},
      {"negative picture", [](yarn::World& w) { w.state.RoomTable[1][yarn::ROOM_PICTURE] = -3; }},
      {"negative location", [](yarn::World& w) { w.state.ItemLocation[0] = -9; }},
      {"location past the rooms", [](yarn::World& w) { w.state.ItemLocation[0] = 4000; }},
      {"negative start room", [](yarn::World& w) { w.db.header.StartRoom = -2; }},
      {"odd bytes in a word",
       [](yarn::World& w) {
         // The literal is split because a hex escape takes in as many hex digits as follow:
         // joined, the A of AMP would be read as part of \x9b. After \x01 the comma ends the
         // escape, so no split is needed there.
         w.db.NounWords[1] =
             ",L\x9b"
             "AMP\x01,";
       }},
      {"room and item names that are the language's clause words",
       [](yarn::World& w) {
         const char* words[] = {"Do.", "If", "partp", "prep", "adverb", "qualifier"};
         // Empty messages stay empty; the others become the same text, so names drawn from them
         // would clash with each other as well as with a clause word.
         for (auto& text : w.db.Messages)
           if (!text.empty()) text = "Do.";
         int i = 0;
         // The six words repeat in turn: item 0 and item 6 both become "Do.", which adds equal
         // item names to the test.
         for (auto& name : w.db.ItemName) name = words[i++ % 6];
       }},
      {"bytes above 127 in words",
       [](yarn::World& w) {
         w.db.NounWords[2] =
             ",B\xff"
             "OK,";
         w.db.SubstitutionList[0] = ",GRA\x9b,=TAKE,";
       }},
  };
  for (const Case& c : cases) {
    yarn::World world;
    std::string error;
    // Loaded afresh for each case, so one case's change does not carry over into the next.
    ASSERT_TRUE(LoadDatabaseFile(YARN_SOURCE_DIR "/tests/games/first-steps/YRN01A.DAT", world, error))
        << error;
    c.change(world);
    // Only what the loader accepts counts: written out and read back.
    yarn::World loaded;
    yarn::DatabaseError why;
    ASSERT_TRUE(yarn::ParseDatabase(yarn::WriteDatabase(world), loaded, why)) << c.what << ": " << why.Text();
    ExpectRoundTrip(loaded, c.what);
  }
}

// A map's flag and variable names are the author's, or anyone's: a name given
// to two numbers, a built-in flag's name on another number or another name
// on a built-in number would make a source that does not compile or that
// compiles to other tables. Such a name is not used: the number, or the
// built-in name, stands in its place.
TEST(YarnkitRoundTrip, UnusableFlagAndVariableNamesOfTheMapFallBackToNumbers) {
  const std::string source =
      "message 0: you \"YOU\"\nverb look\nroom den \"den\"\nflag rung\nflag bell\nflag lamp\nvar score\n"
      "var moves\nvar gold\non look if flag rung, flag bell, flag lamp do dark_on; add_var 1 score; add_var "
      "1 "
      "moves; add_var 1 gold; add_var 1 counter\n";
  yarn::World world;
  yarn::SourceMap map;
  std::vector<CompileError> errors;
  ASSERT_TRUE(Compile(source, "g.yarn", world, errors, &map)) << ErrorsText(errors);
  auto numberOf = [](const std::map<int, std::string>& names, const std::string& name) {
    for (const auto& [number, n] : names)
      if (n == name) return number;
    ADD_FAILURE() << name;
    return -1;
  };
  const int rung = numberOf(map.flags, "rung"), bell = numberOf(map.flags, "bell");
  const int score = numberOf(map.vars, "score"), moves = numberOf(map.vars, "moves");
  map.flags[rung] = "dark";              // a built-in flag's name on another number
  map.flags[yarn::FLAG_DARK] = "gloom";  // another name on a built-in number
  map.flags[bell] = "lamp";              // given twice
  map.vars[score] = "wealth";
  map.vars[moves] = "wealth";  // given twice
  map.vars[yarn::VAR_COUNTER] = "ticks";
  const std::string back = Decompile(world, "YRN01A.DAT", map);
  for (const std::string& unused : std::vector<std::string>{"flag " + std::to_string(rung) + ": dark",
                                                            "gloom", ": lamp", "wealth", "ticks"})
    EXPECT_EQ(back.find(unused), std::string::npos) << unused << "\n" << back;
  EXPECT_NE(back.find(": gold\n"), std::string::npos) << back;  // the usable names stay
  yarn::World again;
  ASSERT_TRUE(Compile(back, "back.yarn", again, errors)) << ErrorsText(errors) << back;
  ExpectSameTables(world, again);
}

}  // namespace
}  // namespace yarnkit::test

namespace yarnkit::test {
namespace {

// With the source map, the decompiled source keeps the source's names and
// still compiles to the same tables.
TEST(YarnkitRoundTrip, TheSourceMapKeepsTheNames) {
  const std::string source =
      "message 0: you \"YOU\"\nmessage no_way \"No.\"\nverb look\nverb jump\nroom den \"den\"\nroom attic "
      "\"loft\"\n"
      "item box \"a thing\" at den\nflag rung\nvar score\n"
      "on jump if flag rung, var_ge score 2 do goto attic; say no_way\non look do set_flag rung; add_var 1 "
      "score\n";
  yarn::World world, again;
  yarn::SourceMap map;
  std::vector<CompileError> errors;
  ASSERT_TRUE(Compile(source, "g.yarn", world, errors, &map)) << ErrorsText(errors);
  const std::string back = Decompile(world, "YRN01A.DAT", map);
  // The numbers follow the order of declaration: attic, the second room, is 2 because rooms count
  // from 1, while box, the first item, is 0. The message name returns in its declaration, but the
  // say action shows the text "No." in place of no_way.
  for (const char* named : {"room 2: attic", "item 0: box", "message 1: no_way", "flag 1: rung",
                            "var 1: score", "if flag rung, var_ge score 2 do goto attic; say \"No.\""})
    EXPECT_NE(back.find(named), std::string::npos) << named << "\n" << back;
  ASSERT_TRUE(Compile(back, "back.yarn", again, errors)) << ErrorsText(errors);
  ExpectSameTables(world, again);
}

}  // namespace
}  // namespace yarnkit::test
