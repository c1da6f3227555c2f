// `yarnkit package --web`: the site holds the runtime (with compressed
// copies) and the game's own files (one by one and as one archive), names
// them in game/files.json, leaves the player's files and links behind, and
// lists several games on an index page.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "yarnkit/kit_files.h"
#include "yarnkit/package.h"

namespace yarnkit::test {
namespace {

namespace fs = std::filesystem;

class YarnkitPackage : public testing::Test {
 protected:
  void SetUp() override {
    // One directory per test: the suite runs its tests side by side.
    root_ = fs::path(testing::TempDir()) /
            (std::string("yarnkit-package-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* name : {"index.html", "yarnspin.js", "yarnspin.wasm", "yarnspin-page.js", "extra.css"})
      Write("runtime/" + std::string(name), name);
    // A game directory as an author leaves it after playing it.
    for (const char* name :
         {"YRN01A.DAT", "r001.pak", "S000.PAK", "SAVEGA.DAT", "LPT1.TXT", "YARNSPIN.DEV", "notes.txt"})
      Write("My Game/" + std::string(name), name);
    package_ = {
        {(root_ / "My Game").string()}, (root_ / "site").string(), (root_ / "runtime").string(), "", ""};
  }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    ASSERT_TRUE(WriteWholeFile((root_ / path).string(), text));
  }
  std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile((root_ / path).string(), text)) << path;
    return text;
  }

  // The entries of a zip archive as the page reads them: the central
  // directory, each entry stored or deflated.
  static std::vector<std::pair<std::string, std::string>> Unzip(const std::string& zip) {
    auto at16 = [&](size_t at) {
      return static_cast<unsigned>(static_cast<uint8_t>(zip[at]) | static_cast<uint8_t>(zip[at + 1]) << 8);
    };
    auto at32 = [&](size_t at) { return at16(at) | at16(at + 2) << 16; };
    std::vector<std::pair<std::string, std::string>> entries;
    const size_t end = zip.size() - 22;
    EXPECT_EQ(at32(end), 0x06054b50u);
    size_t at = at32(end + 16);
    for (unsigned i = 0; i < at16(end + 10); ++i) {
      EXPECT_EQ(at32(at), 0x02014b50u);
      const unsigned method = at16(at + 10), packed = at32(at + 20), size = at32(at + 24);
      const unsigned nameLength = at16(at + 28), local = at32(at + 42);
      const std::string name = zip.substr(at + 46, nameLength);
      const size_t data = local + 30 + at16(local + 26) + at16(local + 28);
      std::string bytes = zip.substr(data, packed);
      if (method == 8) bytes = Inflate(bytes, -15, size);
      entries.emplace_back(name, bytes);
      at += 46 + nameLength + at16(at + 30) + at16(at + 32);
    }
    return entries;
  }
  static std::string Inflate(const std::string& packed, int windowBits, size_t most) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, windowBits), Z_OK);
    std::string out(most, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
  }
  static std::string Gunzip(const std::string& packed) { return Inflate(packed, 31, 1 << 20); }

  fs::path root_;
  WebPackage package_;
};

TEST_F(YarnkitPackage, CopiesTheRuntimeAndTheGamesOwnFiles) {
  std::string error;
  ASSERT_TRUE(PackageWebSite(package_, error)) << error;
  for (const char* name : {"index.html", "yarnspin.js", "yarnspin.wasm", "yarnspin-page.js", "extra.css"})
    EXPECT_EQ(Read("site/" + std::string(name)), name);
  for (const char* name : {"YRN01A.DAT", "r001.pak", "S000.PAK"})
    EXPECT_EQ(Read("site/game/" + std::string(name)), name);
  for (const char* name : {"SAVEGA.DAT", "LPT1.TXT", "YARNSPIN.DEV", "notes.txt"})
    EXPECT_FALSE(fs::exists(root_ / "site/game" / name)) << name;
  EXPECT_EQ(Read("site/game/files.json"),
            "{\n  \"id\": \"My Game\",\n  \"title\": \"My Game\",\n"
            "  \"files\": [\"S000.PAK\", \"YRN01A.DAT\", \"r001.pak\"],\n  \"archive\": \"game.zip\"\n}\n");
  // The same files as one archive, and the runtime compressed beside itself.
  const std::vector<std::pair<std::string, std::string>> archived = Unzip(Read("site/game/game.zip"));
  ASSERT_EQ(archived.size(), 3u);
  EXPECT_EQ(archived[1], std::make_pair(std::string("YRN01A.DAT"), std::string("YRN01A.DAT")));
  for (const char* name : {"index.html", "yarnspin.wasm", "extra.css"})
    EXPECT_EQ(Gunzip(Read("site/" + std::string(name) + ".gz")), name);

  // Packaging again over the site refreshes it; id and title as given.
  package_.id = "my-game";
  package_.title = "The \"Best\" Game";
  ASSERT_TRUE(PackageWebSite(package_, error)) << error;
  EXPECT_NE(Read("site/game/files.json").find("\"id\": \"my-game\",\n  \"title\": \"The \\\"Best\\\" Game\""),
            std::string::npos);
}

TEST_F(YarnkitPackage, RefusesWhatCannotMakeASite) {
  std::string error;
  WebPackage noRuntime = package_;
  noRuntime.runtimeDir = (root_ / "nowhere").string();
  EXPECT_FALSE(PackageWebSite(noRuntime, error));
  EXPECT_NE(error.find("make web"), std::string::npos) << error;

  fs::remove(root_ / "My Game/YRN01A.DAT");
  EXPECT_FALSE(PackageWebSite(package_, error));
  EXPECT_NE(error.find("no game database"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(root_ / "site"));
}

// Only the game's own regular files are published, and nothing is written
// through a link; what cannot work is refused with what to do.
TEST_F(YarnkitPackage, TakesNoLinkWritesThroughNoneAndSaysWhatToDo) {
  Write("secret.txt", "secret");
  fs::create_symlink(root_ / "secret.txt", root_ / "My Game/R002.PAK");
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(PackageWebSite(package_, error, &warnings)) << error;
  EXPECT_FALSE(fs::exists(root_ / "site/game/R002.PAK"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("R002.PAK: a link, left out"), std::string::npos) << warnings[0];
  // A link planted in the site is replaced, not written through.
  fs::remove(root_ / "site/game/r001.pak");
  fs::create_symlink(root_ / "secret.txt", root_ / "site/game/r001.pak");
  ASSERT_TRUE(PackageWebSite(package_, error)) << error;
  EXPECT_EQ(Read("secret.txt"), "secret");
  EXPECT_EQ(fs::symlink_status(root_ / "site/game/r001.pak").type(), fs::file_type::regular);
  EXPECT_EQ(Read("site/game/r001.pak"), "r001.pak");

  const struct {
    const char* setUp;
    const char* error;
  } cases[] = {
      {"a name", "\xff.PAK: its name is not valid UTF-8, which the page cannot name: rename the file"},
      {"a backslash", "a\\b.PAK: its name holds a control character or a backslash, which the page refuses"},
      {"a control character", "R\x01.PAK: its name holds a control character or a backslash"},
      {"a file as the site",
       "file: is a file, where the site needs a folder: give a new or an existing folder"},
      {"a file as game/", "other/game: is a file, where the site needs a folder: remove it, or give another"},
      {"no game",
       "nowhere: no such folder (give the folder that holds the game's YRNnnX.DAT and .PAK files)"},
      {"a file on the site's path",
       "the folder cannot be made (Not a directory): a part of the path is a file, not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setUp);
    WebPackage package = package_;
    const std::string which = c.setUp;
    if (which == "a name") Write("Named/YRN01A.DAT", "x"), Write("Named/\xff.PAK", "x");
    if (which == "a name") package.gameDirs = {(root_ / "Named").string()};
    if (which == "a backslash") Write("Slashed/YRN01A.DAT", "x"), Write("Slashed/a\\b.PAK", "x");
    if (which == "a backslash") package.gameDirs = {(root_ / "Slashed").string()};
    if (which == "a control character") Write("Control/YRN01A.DAT", "x"), Write("Control/R\x01.PAK", "x");
    if (which == "a control character") package.gameDirs = {(root_ / "Control").string()};
    if (which == "a file as the site") Write("file", "x"), package.outputDir = (root_ / "file").string();
    if (which == "a file as game/") Write("other/game", "x"), package.outputDir = (root_ / "other").string();
    if (which == "no game") package.gameDirs = {(root_ / "nowhere").string()};
    if (which == "a file on the site's path")
      Write("plain", "x"), package.outputDir = (root_ / "plain/site").string();
    EXPECT_FALSE(PackageWebSite(package, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Several games: a folder each, with the game's own title and start picture,
// and an index page that links them.
TEST_F(YarnkitPackage, SeveralGamesMakeASiteWithAnIndexPage) {
  const fs::path pictures = fs::path(YARN_SOURCE_DIR) / "tests/games/window-pictures";
  fs::create_directories(root_ / "pictures");
  for (const char* name : {"YRN01A.DAT", "R001.PAK", "R002.PAK", "S000.PAK"})
    fs::copy_file(pictures / name, root_ / "pictures" / name);
  package_.gameDirs.push_back((root_ / "pictures").string());
  std::string error;
  ASSERT_TRUE(PackageWebSite(package_, error)) << error;
  EXPECT_EQ(Read("site/My-Game/index.html"), "index.html");
  EXPECT_EQ(Read("site/pictures/game/YRN01A.DAT"), Read("pictures/YRN01A.DAT"));
  const std::string files = Read("site/pictures/game/files.json");
  EXPECT_NE(files.find("\"picture\": \"title.png\""), std::string::npos) << files;
  EXPECT_EQ(Read("site/pictures/game/title.png").substr(1, 3), "PNG");
  const std::string index = Read("site/index.html");
  EXPECT_NE(index.find("<a href=\"My-Game/\"><span>My Game</span></a>"), std::string::npos) << index;
  EXPECT_NE(index.find("<a href=\"pictures/\"><img src=\"pictures/game/title.png\""), std::string::npos)
      << index;
  EXPECT_NE(Read("site/games.json").find("\"folder\": \"pictures\""), std::string::npos);
  package_.title = "One";
  EXPECT_FALSE(PackageWebSite(package_, error));
  EXPECT_NE(error.find("--id and --title name one game"), std::string::npos) << error;
}

// Without --runtime: the first place that has the whole runtime; none, and
// the message names where it looked and --runtime.
TEST_F(YarnkitPackage, FindsTheRuntimeInTheFirstPlaceThatHasItWhole) {
  Write("partial/index.html", "index.html");
  const std::string nowhere = (root_ / "nowhere").string();
  const std::string partial = (root_ / "partial").string();
  std::string runtime;
  std::string error;
  ASSERT_TRUE(FindWebRuntime({nowhere, partial, package_.runtimeDir}, runtime, error)) << error;
  EXPECT_EQ(runtime, package_.runtimeDir);

  EXPECT_FALSE(FindWebRuntime({nowhere, partial}, runtime, error));
  for (const std::string& named : {nowhere, partial, std::string("--runtime")})
    EXPECT_NE(error.find(named), std::string::npos) << error;
}

TEST(YarnkitWebRuntime, IsLookedForInTheBuildTreeThenBesideTheInstalledProgram) {
  // Installed: relative to yarnkit's own directory, wherever the tree is.
  EXPECT_EQ(WebRuntimePlaces("/opt/yarn/bin"), std::vector<std::string>{"/opt/yarn/share/yarnspin/web"});
  EXPECT_TRUE(WebRuntimePlaces("").empty());
  // In the build tree: what `make web` builds, then what the browser tests
  // built, then the installed place.
  const std::vector<std::string> places = WebRuntimePlaces(YARN_BINARY_DIR);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(fs::path(places[0]), fs::path(YARN_SOURCE_DIR) / "build-web" / "runtime");
  EXPECT_EQ(fs::path(places[1]), fs::path(YARN_BINARY_DIR) / "web" / "runtime");
}

}  // namespace
}  // namespace yarnkit::test
