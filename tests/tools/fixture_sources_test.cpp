// Every fixture game of tests/games that keeps its source (a .yarn file) must
// hold the database that source compiles to, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "world/loader.h"
#include "world/writer.h"
#include "yarnkit/compiler.h"
#include "yarnkit/diff.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {
namespace {

namespace fs = std::filesystem;

// Walks the game directories, compiles each source it finds and compares the result with the
// database beside it. The tables are compared first, which names each difference, and then the
// written bytes, which also catches equal tables stored in another form.
TEST(FixtureSources, EachFixtureDatabaseIsWhatItsSourceCompilesTo) {
  int checked = 0;
  for (const auto& game : fs::directory_iterator(fs::path(YARN_SOURCE_DIR) / "tests/games")) {
    // Each entry of tests/games has to be a directory, as the iterator throws on a plain file.
    for (const auto& file : fs::directory_iterator(game.path())) {
      if (file.path().extension() != ".yarn") continue;
      const fs::path database = game.path() / "YRN01A.DAT";
      SCOPED_TRACE(file.path().string());
      ASSERT_TRUE(fs::exists(database)) << "a fixture source without its database";
      std::string source;
      ASSERT_TRUE(ReadWholeFile(file.path().string(), source));
      yarn::World compiled;
      std::vector<CompileError> errors;
      const bool ok = Compile(source, file.path().filename().string(), compiled, errors);
      // Reported before the assertion on ok, which ends the whole test and would otherwise hide
      // the reasons.
      for (const CompileError& e : errors)
        if (!e.warning) ADD_FAILURE() << e.Text();
      ASSERT_TRUE(ok);

      yarn::World checkedIn;
      std::string error;
      ASSERT_TRUE(LoadDatabaseFile(database.string(), checkedIn, error)) << error;
      for (const std::string& difference : DiffDatabases(checkedIn, compiled)) ADD_FAILURE() << difference;
      std::string bytes;
      ASSERT_TRUE(ReadWholeFile(database.string(), bytes));
      EXPECT_EQ(yarn::WriteDatabase(compiled), bytes) << "the same tables, written differently";
      ++checked;
    }
  }
  // Without this count, a walk that finds no source would pass.
  EXPECT_GE(checked, 2) << "the fixtures with sources were not found";
}

}  // namespace
}  // namespace yarnkit
