// include: a game split into files, the errors that name the included file,
// the paths and cycles refused, and the kit's standard library.
#include <gtest/gtest.h>

#include <map>

#include "yarnkit/compiler.h"
#include "yarnkit/kit_files.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

// A game's files in memory, the main one "game/main.yarn".
struct Files {
  std::map<std::string, std::string> files;
  CompileInput Input() const {
    CompileInput input;
    input.read = [this](const std::string& path, std::string& text, std::string& error) {
      auto it = files.find(path);
      if (path.rfind(YARN_SOURCE_DIR "/data/library/", 0) == 0) return ReadWholeFile(path, text, error);
      if (it == files.end()) {
        error = path + ": no such file";
        return false;
      }
      text = it->second;
      return true;
    };
    input.library = YARN_SOURCE_DIR "/data/library";
    return input;
  }
};

const char* const kRooms = R"(message 0: you "YOU"
room hall "*A hall"
  north cellar
room cellar "damp cellar"
  south hall
flag lit
)";

TEST(YarnkitInclude, DeclarationsOfIncludedFilesAreTheGamesAndEachFileIsReadOnce) {
  Files f;
  f.files["game/rooms.yarn"] = kRooms;
  f.files["game/parts/entries.yarn"] = "include \"../rooms.yarn\"\non n if in_room hall do goto cellar\n";
  const std::string main =
      "game \"T\"\nverb n\ninclude \"rooms.yarn\"\ninclude \"parts/entries.yarn\"\non look do look\n"
      "verb look\n";
  yarn::World world;
  std::vector<CompileError> errors;
  CompileInfo info;
  const CompileInput input = f.Input();
  ASSERT_TRUE(Compile(main, "game/main.yarn", world, errors, nullptr, &input, &info)) << ErrorsText(errors);
  EXPECT_EQ(world.db.header.MaxRoom, 2);
  EXPECT_EQ(info.files,
            (std::vector<std::string>{"game/main.yarn", "game/rooms.yarn", "game/parts/entries.yarn"}));
  // The reference to hall in entries.yarn is known with its file and line.
  bool found = false;
  for (const SourceName& r : info.references)
    if (r.name == "hall" && info.files[static_cast<size_t>(r.file)] == "game/parts/entries.yarn")
      found = r.line == 2;
  EXPECT_TRUE(found);
}

TEST(YarnkitInclude, ErrorsNameTheIncludedFileAndRefuseBadIncludes) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    const char* error;  // "file:line:column: message" begins with this
  };
  const std::vector<Case> cases = {
      {"an error inside an included file",
       {{"game/main.yarn", "include \"rooms.yarn\"\non look do goto nowhere_room\n"},
        {"game/rooms.yarn", "message 0: you \"YOU\"\nroom hall\n  north celar\n"}},
       "game/rooms.yarn:3:9: unknown room 'celar'"},
      {"a cycle",
       {{"game/main.yarn", "include \"a.yarn\"\n"},
        {"game/a.yarn", "include \"b.yarn\"\n"},
        {"game/b.yarn", "include \"a.yarn\"\n"}},
       "game/b.yarn:1:9: include cycle: game/main.yarn -> game/a.yarn -> game/b.yarn -> game/a.yarn"},
      {"a file including itself",
       {{"game/main.yarn", "include \"main.yarn\"\n"}},
       "game/main.yarn:1:9: include cycle"},
      {"a path out of the game's folder",
       {{"game/main.yarn", "include \"../secret.yarn\"\n"}, {"secret.yarn", "room x\n"}},
       "game/main.yarn:1:9: include \"../secret.yarn\" names a file outside the game's folder"},
      {"an absolute path",
       {{"game/main.yarn", "include \"/etc/passwd\"\n"}},
       "game/main.yarn:1:9: include \"/etc/passwd\" names a file outside the game's folder"},
      {"a kit path out of the library",
       {{"game/main.yarn", "include kit \"../../README.md\"\n"}},
       "game/main.yarn:1:13: include \"../../README.md\" names a file outside the kit's library"},
      {"a missing file",
       {{"game/main.yarn", "include \"none.yarn\"\n"}},
       "game/main.yarn:1:9: cannot include"},
      {"no file name", {{"game/main.yarn", "include rooms.yarn\n"}}, "game/main.yarn:1:1: include takes"},
  };
  for (const Case& c : cases) {
    Files f;
    f.files = c.files;
    yarn::World world;
    std::vector<CompileError> errors;
    const CompileInput input = f.Input();
    EXPECT_FALSE(Compile(c.files.at("game/main.yarn"), "game/main.yarn", world, errors, nullptr, &input))
        << c.what;
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(errors.front().Text().rfind(c.error, 0), 0u) << c.what << ": " << ErrorsText(errors);
  }
  // A missing file beside a main file named without its folder (compiled in
  // its own folder) is missing, not outside the folder.
  Files f;
  f.files["main.yarn"] = "include \"none-such.yarn\"\n";
  yarn::World world;
  std::vector<CompileError> errors;
  const CompileInput input = f.Input();
  EXPECT_FALSE(Compile(f.files["main.yarn"], "main.yarn", world, errors, nullptr, &input));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().Text().rfind("main.yarn:1:9: cannot include", 0), 0u) << ErrorsText(errors);
}

// A message about two places names the other by its file when it stands in
// another one: the library's take entry included before the game's own.
TEST(YarnkitInclude, AWarningNamesAnotherFilesLineByItsFile) {
  Files f;
  f.files["game/words.yarn"] = "verb take\nverb look\non take do look\n";
  const std::string main =
      "message 0: you \"YOU\"\ninclude \"words.yarn\"\nnoun look\nroom hall\non take do look\n";
  yarn::World world;
  std::vector<CompileError> errors;
  const CompileInput input = f.Input();
  ASSERT_TRUE(Compile(main, "game/main.yarn", world, errors, nullptr, &input)) << ErrorsText(errors);
  const std::string text = ErrorsText(errors);
  EXPECT_NE(text.find("game/main.yarn:5:1: this entry is never reached: the entry at "
                      "game/words.yarn:3 (without qualifiers"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("game/main.yarn:3:1: the word LOOK is also a verb (game/words.yarn:2)"),
            std::string::npos)
      << text;
}

// A file of the kit's library is named as the include names it, not by the
// folder the kit is installed in: in errors, warnings, cycles and the
// source map alike.
TEST(YarnkitInclude, TheKitsFilesAreNamedAsTheAuthorWroteThem) {
  Files f;
  f.files["/opt/share/kit/words.yarn"] = "verb take\nverb look\non take do look\n";
  f.files["/opt/share/kit/loop.yarn"] = "include \"./words.yarn\"\ninclude \"loop.yarn\"\n";
  f.files["/opt/share/kit/bad.yarn"] = "room cellar\n  north celar\n";
  CompileInput input = f.Input();
  input.library = "/opt/share/kit/";
  const struct {
    const char* main;
    const char* error;
  } cases[] = {
      {"include kit \"bad.yarn\"\n", "kit:bad.yarn:2:9: unknown room 'celar'"},
      {"include kit \"loop.yarn\"\n",
       "kit:loop.yarn:2:9: include cycle: game/main.yarn -> kit:loop.yarn -> kit:loop.yarn"},
  };
  for (const auto& c : cases) {
    yarn::World world;
    std::vector<CompileError> errors;
    EXPECT_FALSE(Compile(c.main, "game/main.yarn", world, errors, nullptr, &input));
    EXPECT_EQ(ErrorsText(errors).find(c.error), 0u) << ErrorsText(errors);
  }
  const std::string main =
      "message 0: you \"YOU\"\ninclude kit \"words.yarn\"\nnoun look\nroom hall\non take do look\n";
  yarn::World world;
  std::vector<CompileError> errors;
  yarn::SourceMap map;
  CompileInfo info;
  ASSERT_TRUE(Compile(main, "game/main.yarn", world, errors, &map, &input, &info)) << ErrorsText(errors);
  const std::string text = ErrorsText(errors);
  EXPECT_NE(text.find("game/main.yarn:5:1: this entry is never reached: the entry at kit:words.yarn:3"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("game/main.yarn:3:1: the word LOOK is also a verb (kit:words.yarn:2)"),
            std::string::npos)
      << text;
  EXPECT_EQ(map.includes, std::vector<std::string>{"kit:words.yarn"});
  EXPECT_EQ(map.Place(map.PlaceOfEntry(0)), "kit:words.yarn:3");
  // An editor still opens the file itself.
  EXPECT_EQ(info.files, (std::vector<std::string>{"game/main.yarn", "kit:words.yarn"}));
  EXPECT_EQ(info.paths, (std::vector<std::string>{"game/main.yarn", "/opt/share/kit/words.yarn"}));
}

TEST(YarnkitInclude, TheStandardLibraryAnswersAfterTheGamesOwnEntries) {
  Files f;
  const std::string main = R"(game "T"
message 0: you "YOU"
noun lamp
room hall "*A hall"
item lamp "lamp" at hall noun lamp
on take lamp if here lamp do take lamp; "Taken."
include kit "standard.yarn"
)";
  yarn::World world;
  std::vector<CompileError> errors;
  const CompileInput input = f.Input();
  ASSERT_TRUE(Compile(main, "game/main.yarn", world, errors, nullptr, &input)) << ErrorsText(errors);
  for (const CompileError& e : errors) ADD_FAILURE() << "the library warns: " << e.Text();
  // The verbs are the library's (the game's own take entry before the
  // library's answer is played by the test of `yarnkit new`'s game).
  EXPECT_EQ(world.db.VerbWords[1], ",LOOK,L,");
  EXPECT_EQ(world.db.VerbWords[7], ",RESTORE,LOAD,");
}

}  // namespace
}  // namespace yarnkit::test
