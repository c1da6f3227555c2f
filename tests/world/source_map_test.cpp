// The source map: written and read back, and the line of any element of an
// entry; the compiler fills it with the entries' lines and the names.
#include "world/source_map.h"

#include <gtest/gtest.h>

#include "yarnkit/compiler.h"

namespace yarn {
namespace {

TEST(SourceMap, WrittenAndReadBack) {
  SourceMap map;
  map.source = "cellar.yarn";
  map.entries = {{0, 0, 12}, {1, 8, 14}, {2, 20, 17}};
  map.rooms = {{1, "kitchen"}, {3, "cellar"}};
  map.flags = {{1, "door_open"}};
  SourceMap back;
  ASSERT_TRUE(ParseSourceMap(WriteSourceMap(map), back));
  EXPECT_EQ(back.source, "cellar.yarn");
  EXPECT_EQ(back.rooms, map.rooms);
  EXPECT_EQ(back.flags, map.flags);
  // Every element of an entry, header to last action, is on its line.
  EXPECT_EQ(back.LineOfElement(0), 12);
  EXPECT_EQ(back.LineOfElement(7), 12);
  EXPECT_EQ(back.LineOfElement(8), 14);
  EXPECT_EQ(back.LineOfElement(400), 17);
  EXPECT_EQ(back.LineOfEntry(1), 14);
  EXPECT_EQ(back.Place({0, 14}), "cellar.yarn:14");
  EXPECT_FALSE(ParseSourceMap("not a map\n", back));
  EXPECT_EQ(SourceMapName("games/demo/YRN01A.DAT"), "games/demo/YRN01A.MAP");
}

// A map names the build of the database it was written for; one of another
// build is not used, and a map that names none fits any.
TEST(SourceMap, FitsOnlyTheDatabaseItWasWrittenFor) {
  SourceMap map;
  map.source = "g.yarn";
  map.database = DatabaseStamp("the database's bytes");
  SourceMap back;
  ASSERT_TRUE(ParseSourceMap(WriteSourceMap(map), back));
  EXPECT_EQ(back.database, map.database);
  EXPECT_TRUE(SourceMapFits(back, "the database's bytes"));
  EXPECT_FALSE(SourceMapFits(back, "the database's bytez"));
  EXPECT_FALSE(SourceMapFits(back, "the database's bytes and more"));
  back.database.clear();
  EXPECT_TRUE(SourceMapFits(back, "anything"));
  EXPECT_EQ(DatabaseStamp(""), "0 cbf29ce484222325");
}

TEST(SourceMap, TheCompilerFillsIt) {
  World world;
  SourceMap map;
  std::vector<yarnkit::CompileError> errors;
  ASSERT_TRUE(
      yarnkit::Compile("message 0: you \"YOU\"\nverb look\nroom hut\nflag seen\n\non look\n  do look\nraw 1, "
                       "1, 0, 128, 0, 76\n",
                       "dir/g.yarn", world, errors, &map));
  EXPECT_EQ(map.source, "g.yarn");
  ASSERT_EQ(map.entries.size(), 2u);
  EXPECT_EQ(map.entries[0].line, 6);
  EXPECT_EQ(map.entries[1].element, 6);
  EXPECT_EQ(map.entries[1].line, 8);
  EXPECT_EQ(map.rooms.at(1), "hut");
  EXPECT_EQ(map.flags.at(1), "seen");
  EXPECT_EQ(map.flags.count(15), 0u);  // the interpreter's own, known by name anyway
}

}  // namespace
}  // namespace yarn
