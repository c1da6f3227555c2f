// The source map: written and read back, and the line of any element of an
// entry; the compiler fills it with the entries' lines and the names.
#include "world/source_map.h"

#include <gtest/gtest.h>

#include <map>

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

// A game of several files: the map lists them and gives each entry its file.
// A map of one file keeps the first version's text, and a map of that version
// (every entry in the main source) still reads.
TEST(SourceMap, EntriesOfIncludedFilesNameTheirFile) {
  SourceMap map;
  map.source = "g.yarn";
  map.includes = {"rooms.yarn", "lib/doors.yarn"};
  map.entries = {{0, 0, 12}, {1, 8, 4, 1}, {2, 20, 9, 2}, {3, 30, 15}};
  const std::string text = WriteSourceMap(map);
  EXPECT_EQ(text.rfind("yarnkit source map 2\nsource g.yarn\nfile 1 rooms.yarn\nfile 2 lib/doors.yarn\n", 0),
            0u)
      << text;
  SourceMap back;
  ASSERT_TRUE(ParseSourceMap(text, back));
  EXPECT_EQ(back.includes, map.includes);
  const struct {
    int element;
    const char* place;
  } cases[] = {{0, "g.yarn:12"},
               {8, "rooms.yarn:4"},
               {19, "rooms.yarn:4"},
               {25, "lib/doors.yarn:9"},
               {30, "g.yarn:15"}};
  for (const auto& c : cases) EXPECT_EQ(back.Place(back.PlaceOfElement(c.element)), c.place) << c.element;
  EXPECT_EQ(back.Place(back.PlaceOfEntry(2)), "lib/doors.yarn:9");
  EXPECT_EQ(back.LineOfElement(8), 4);
  // A file the map does not list is no place (and not the main file).
  EXPECT_EQ(back.Place({3, 7}), "");

  // The first version's text, as compilers before the file table wrote it.
  const std::string old =
      "yarnkit source map 1\nsource g.yarn\ndatabase 5 0123456789abcdef\nentry 0 0 3\nentry 1 6 7\nroom 1 "
      "hall\n";
  ASSERT_TRUE(ParseSourceMap(old, back));
  EXPECT_TRUE(back.includes.empty());
  EXPECT_EQ(back.Place(back.PlaceOfElement(6)), "g.yarn:7");
  EXPECT_EQ(back.rooms.at(1), "hall");
  EXPECT_EQ(WriteSourceMap(back), old);
  EXPECT_FALSE(ParseSourceMap("yarnkit source map 3\nsource g.yarn\n", back));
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

// The included files are named from the main file's folder; a file of the
// kit's library as the author wrote it, whatever folder the kit is in.
TEST(SourceMap, TheCompilerNamesTheFileOfEachEntry) {
  const std::map<std::string, std::string> files = {
      {"dir/rooms.yarn", "room hut\ninclude \"sub/more.yarn\"\non look do look\n"},
      {"dir/sub/more.yarn", "\n\non jump do look\n"},
      {"/kit/standard.yarn", "verb look jump\n"},
  };
  yarnkit::CompileInput input;
  input.library = "/kit";
  input.read = [&](const std::string& path, std::string& text, std::string& error) {
    const auto it = files.find(path);
    if (it == files.end()) {
      error = path + ": no such file";
      return false;
    }
    text = it->second;
    return true;
  };
  World world;
  SourceMap map;
  std::vector<yarnkit::CompileError> errors;
  ASSERT_TRUE(yarnkit::Compile(
      "message 0: you \"YOU\"\ninclude kit \"standard.yarn\"\ninclude \"rooms.yarn\"\non jump do look\n",
      "dir/g.yarn", world, errors, &map, &input))
      << (errors.empty() ? "" : errors[0].Text());
  EXPECT_EQ(map.source, "g.yarn");
  EXPECT_EQ(map.includes, (std::vector<std::string>{"kit:standard.yarn", "rooms.yarn", "sub/more.yarn"}));
  ASSERT_EQ(map.entries.size(), 3u);
  EXPECT_EQ(map.Place(map.PlaceOfEntry(0)), "sub/more.yarn:3");
  EXPECT_EQ(map.Place(map.PlaceOfEntry(1)), "rooms.yarn:3");
  EXPECT_EQ(map.Place(map.PlaceOfEntry(2)), "g.yarn:4");
}

}  // namespace
}  // namespace yarn
