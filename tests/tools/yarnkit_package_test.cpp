// `yarnkit package --web`: the site holds the runtime and the game's own
// files, names them in game/files.json, and leaves the player's files behind.
#include <gtest/gtest.h>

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
    package_ = {(root_ / "My Game").string(), (root_ / "site").string(), (root_ / "runtime").string(), "",
                ""};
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
            "  \"files\": [\"S000.PAK\", \"YRN01A.DAT\", \"r001.pak\"]\n}\n");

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
