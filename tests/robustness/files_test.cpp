// Whatever lies in a game's directory under a game file's name, reading it
// ends at once: a named pipe is not waited on, and a file far larger than any
// game file is refused rather than read into memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/linux_files.h"

namespace yarn {
namespace {

namespace fs = std::filesystem;

TEST(GameFiles, OnlyRegularFilesOfAGameFilesSizeAreRead) {
  std::string pattern = (fs::temp_directory_path() / "yarnrobust.XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  ASSERT_EQ(mkfifo((root / "R001.PAK").c_str(), 0600), 0);
  {
    std::ofstream huge(root / "YRN01A.DAT");
    huge << "\"HUGE\"";
  }
  fs::resize_file(root / "YRN01A.DAT", 17u << 20);  // sparse: no time, no disk
  std::ofstream(root / "SAVEGA.DAT") << " 0 \r\n";

  LinuxFileSystem files;
  std::string contents;
  EXPECT_FALSE(files.ReadFile((root / "R001.PAK").string(), contents));
  EXPECT_FALSE(files.ReadFile((root / "YRN01A.DAT").string(), contents));
  EXPECT_TRUE(contents.size() < 4096u);
  EXPECT_TRUE(files.ReadFile((root / "SAVEGA.DAT").string(), contents));
  EXPECT_EQ(contents, " 0 \r\n");
  fs::remove_all(root);
}

}  // namespace
}  // namespace yarn
