// Tests of the Linux file system service: finding, reading and writing files,
// directory changes and DOS paths.
#include "platform/linux_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_directory.h"

namespace yarn {
namespace {

namespace fs = std::filesystem;

class LinuxFilesTest : public test::TemporaryDirectoryTest {
 protected:
  LinuxFileSystem files;
};

TEST_F(LinuxFilesTest, FindFirstTakesTheFirstMatchInUpperCaseOrder) {
  Make("yrn01b.dat", "b");
  Make("YRN01C.DAT", "c");
  Make("Yrn01a.Dat", "a");
  Make("YRN011.DATX", "too long");
  fs::create_directory("YRN010.DAT");  // a directory is not a file
  EXPECT_EQ(files.FindFirst("YRN01?.DAT"), "Yrn01a.Dat");
  EXPECT_EQ(files.FindFirst("yrn01c.???"), "YRN01C.DAT");
  EXPECT_EQ(files.FindFirst("YRN02?.DAT"), std::nullopt);
  Make("SUB/R001.PAK", "p");
  EXPECT_EQ(files.FindFirst("sub\\r00?.pak"), "SUB/R001.PAK");
}

TEST_F(LinuxFilesTest, NamesThatDifferOnlyInCaseAreOrderedByTheirBytes) {
  // Whatever order the directory lists them in, the same one is found: the
  // name that is smallest byte by byte, capitals before small letters.
  Make("yrn01a.dat", "small");
  Make("Yrn01A.dat", "mixed");
  Make("YRN01A.DAT", "capitals");
  EXPECT_EQ(files.FindFirst("YRN01?.DAT"), "YRN01A.DAT");
  fs::remove("YRN01A.DAT");
  EXPECT_EQ(files.FindFirst("yrn01?.dat"), "Yrn01A.dat");
  // The upper-cased name still comes first: B after A whatever the case.
  Make("YRN01B.DAT", "b");
  EXPECT_EQ(files.FindFirst("YRN01?.DAT"), "Yrn01A.dat");
}

TEST_F(LinuxFilesTest, ReadFileIgnoresCase) {
  Make("savega.dat", "saved");
  Make("Pics/R001.PAK", "picture");
  std::string contents = "old";
  EXPECT_TRUE(files.ReadFile("SAVEGA.DAT", contents));
  EXPECT_EQ(contents, "saved");
  EXPECT_TRUE(files.ReadFile("PICS\\r001.pak", contents));
  EXPECT_EQ(contents, "picture");
  EXPECT_FALSE(files.ReadFile("SAVEGB.DAT", contents));
  EXPECT_FALSE(files.ReadFile("PICS", contents));
}

TEST_F(LinuxFilesTest, WriteFileReplacesWholeFilesUnderOneName) {
  // A new file gets the upper-case name.
  EXPECT_TRUE(files.WriteFile("savegc.dat", "first"));
  EXPECT_EQ(Names(), std::vector<std::string>{"SAVEGC.DAT"});
  // A file that exists in another case is replaced, not joined by a second one.
  Make("savegd.dat", "old");
  EXPECT_TRUE(files.WriteFile("SAVEGD.DAT", "new"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"SAVEGC.DAT", "savegd.dat"}));
  std::string contents;
  ASSERT_TRUE(files.ReadFile("savegd.dat", contents));
  EXPECT_EQ(contents, "new");
  // A write that cannot be done leaves nothing behind.
  EXPECT_FALSE(files.WriteFile("NODIR/SAVEGA.DAT", "x"));
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(LinuxFilesTest, ChangeDirectoryTakesDosPathsAndIgnoresErrors) {
  fs::create_directories("Larkin/pak");
  struct Case {
    const char* path;
    fs::path expected;  // relative to the test's directory
  } cases[] = {
      {"", "."}, {"C:", "."}, {"no\\such\\dir", "."}, {"LARKIN\\PAK", "Larkin/pak"}, {"c:larkin", "Larkin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fs::current_path(root);
    files.ChangeDirectory(c.path);
    EXPECT_EQ(fs::current_path(), fs::canonical(root / c.expected));
  }
  const std::string absolute = "C:" + (root / "larkin").string();
  files.ChangeDirectory(absolute);
  EXPECT_EQ(fs::current_path(), fs::canonical(root / "Larkin"));
}

TEST(DosPathToLinux, MapsSeparatorsAndDropsTheDrive) {
  EXPECT_EQ(DosPathToLinux("C:\\LARKIN\\PAK"), "/LARKIN/PAK");
  EXPECT_EQ(DosPathToLinux("d:games"), "games");
  EXPECT_EQ(DosPathToLinux("plain/path"), "plain/path");
  EXPECT_EQ(DosPathToLinux("1:x"), "1:x");
}

TEST_F(LinuxFilesTest, LocateGameSplitsADatabaseFileFromItsDirectory) {
  Make("game/YRN01A.DAT", "db");
  const auto directory = LocateGame("game");
  ASSERT_TRUE(directory);
  EXPECT_EQ(directory->directory, "game");
  EXPECT_EQ(directory->databaseFile, "");
  const auto file = LocateGame("game/YRN01A.DAT");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->directory, "game");
  EXPECT_EQ(file->databaseFile, "YRN01A.DAT");
  EXPECT_FALSE(LocateGame("missing"));
}

}  // namespace
}  // namespace yarn
