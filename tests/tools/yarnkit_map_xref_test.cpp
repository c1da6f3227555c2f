// yarnkit map and xref: the demo's map and cross-reference against expected
// files, the marks of a small game's map, and the SVG drawn through graphviz.
// After a deliberate change to the demo or to the output, regenerate them
// from games/demo: yarnkit map --text demo.yarn -o ../../tests/tools/expected/demo-map.txt
// (and map -o ...demo-map.dot, xref -o ...demo-xref.txt).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "yarnkit/compiler.h"
#include "yarnkit/game_input.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/map.h"
#include "yarnkit/xref.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

const std::string kDemo = YARN_SOURCE_DIR "/games/demo/demo.yarn";
const std::string kExpected = YARN_SOURCE_DIR "/tests/tools/expected/";

std::string Expected(const std::string& name) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(kExpected + name, text)) << name;
  return text;
}

TEST(YarnkitMap, TheDemosMapAndCrossReferenceAreTheExpectedOnes) {
  yarn::World world;
  yarn::SourceMap map;
  std::string error;
  ASSERT_TRUE(LoadGame(kDemo, world, map, error)) << error;
  const GameMap m = BuildMap(world, map);
  EXPECT_EQ(MapText(m, "demo.yarn"), Expected("demo-map.txt"));
  EXPECT_EQ(MapDot(m, "demo.yarn"), Expected("demo-map.dot"));
  EXPECT_EQ(XrefText(BuildXref(world, map)), Expected("demo-xref.txt"));
}

// The guide's examples are lines of the demo's map and cross-reference.
TEST(YarnkitMap, TheGuidesExamplesAreWhatTheToolsPrintForTheDemo) {
  std::string guide;
  ASSERT_TRUE(ReadWholeFile(YARN_SOURCE_DIR "/docs/authoring-guide.md", guide));
  const size_t start = guide.find("## Seeing the game whole");
  ASSERT_NE(start, std::string::npos);
  const std::string section = guide.substr(start, guide.find("\n## ", start + 1) - start);
  const std::string printed = Expected("demo-map.txt") + Expected("demo-xref.txt");
  int checked = 0;
  bool inBlock = false;
  for (size_t p = 0, e = 0; p < section.size(); p = e + 1) {
    e = section.find('\n', p);
    if (e == std::string::npos) e = section.size();
    const std::string line = section.substr(p, e - p);
    if (line.rfind("```", 0) == 0) {
      inBlock = !inBlock;
    } else if (inBlock && line != "...") {
      EXPECT_NE(printed.find(line + "\n"), std::string::npos) << line;
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
}

GameMap MapOf(const std::string& source) {
  yarn::World world;
  yarn::SourceMap map;
  std::vector<CompileError> errors;
  EXPECT_TRUE(Compile(source, "g.yarn", world, errors, &map)) << ErrorsText(errors);
  return BuildMap(world, map);
}

// Every kind of way and mark on one small game: the start, an exit closed by
// an entry, one opened from numbers the entry does not store, a goto from any
// room, and a room nothing leads to.
TEST(YarnkitMap, MarksTheStartTheUnreachableAndTheWaysEntriesChange) {
  const std::string text =
      MapText(MapOf("message 0: you \"YOU\"\nverb go\nverb shut\nverb pull\nverb jump\n"
                    "room hut\n  north yard\nroom yard\n  south hut\nroom loft\nroom well\n"
                    "var r\nvar c\nvar v\n"
                    "on go do get_room_cell r current_room c; copy_var r current_room\n"
                    "on shut do set_var 1 r; set_var 0 c; set_var 0 v; set_room_cell r c v\n"
                    "on pull do set_room_cell r c v\n"
                    "on jump do goto well\n"),
              "g.yarn");
  EXPECT_EQ(text,
            "g.yarn: 4 rooms\n"
            "hut (room 1, start)\n"
            "  north -> yard\n"
            "  north -> yard (closed, line 16)\n"
            "yard (room 2)\n"
            "  south -> hut\n"
            "loft (room 3, unreachable)\n"
            "well (room 4)\n"
            "any room\n"
            "  goto -> well (line 18)\n"
            "unreachable: loft\n"
            "note: the entry on line 17 writes the room table with values the map cannot follow: exits may "
            "change there\n");
}

// A game that moves by entries along its exits (as yarnkit new writes one):
// the rooms those gotos reach are reached, and a room whose exit no entry
// follows is not.
TEST(YarnkitMap, ARoomReachedByAGotoAlongAnExitIsReached) {
  const std::string text =
      MapText(MapOf("message 0: you \"YOU\"\nverb north\nverb south\nverb jump\n"
                    "room hut\n  north yard\n  south cave\nroom yard\nroom cave\nroom limbo\n"
                    "on north if in_room hut do goto yard; look\n"
                    "on jump if in_room yard do die\n"),
              "g.yarn");
  EXPECT_EQ(
      text,
      "g.yarn: 4 rooms\n"
      "hut (room 1, start)\n"
      "  north -> yard\n"
      "  south -> cave\n"
      "yard (room 2)\n"
      "  dies -> limbo (line 12)\n"
      "cave (room 3, unreachable)\n"
      "limbo (room 4)\n"
      "unreachable: cave\n"
      "note: no entry moves the player by the exits: they are only shown, and only gotos reach rooms\n");
}

bool DotInstalled() {
  return std::system("command -v dot >/dev/null 2>&1") == 0;
}

TEST(YarnkitMap, DrawsAnSvgThroughGraphvizOrSaysWhatItNeeds) {
  const std::string svg = testing::TempDir() + "demo-map.svg";
  std::remove(svg.c_str());
  const std::string command = YARN_BINARY_DIR "/yarnkit map " + kDemo + " -o " + svg + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  if (!DotInstalled()) {
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("graphviz"), std::string::npos) << out;
    GTEST_SKIP() << "graphviz's dot is not installed (make test installs it): the SVG itself is not checked";
  }
  EXPECT_EQ(status, 0) << out;
  std::string drawn;
  ASSERT_TRUE(ReadWholeFile(svg, drawn));
  EXPECT_NE(drawn.find("<svg"), std::string::npos);
  EXPECT_NE(drawn.find("tunnel (room 10)"), std::string::npos);
}

}  // namespace
}  // namespace yarnkit::test
