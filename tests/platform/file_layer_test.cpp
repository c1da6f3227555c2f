// The file layer on real files of every kind: links, named pipes, devices,
// directories, read-only files, a full disk, and several processes saving
// into one area at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/linux_files.h"
#include "platform/linux_printer.h"
#include "support/temp_directory.h"

namespace yarn {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;

// Tests use relative names because the fixture makes its temporary directory, root, the current
// one. Names() lists that directory including hidden files, which is how tests show that no
// temporary file was left behind.
class FileLayerTest : public test::TemporaryDirectoryTest {};

// Root may write anything whatever its permissions say; tests of what the
// system itself refuses cannot run as root.
bool RunningAsRoot() {
  // The effective user decides, since that is the one the system checks permissions against.
  return geteuid() == 0;
}

TEST_F(FileLayerTest, ReadsOnlyRegularFilesAndNeverPastTheLimit) {
  // Ten bytes: a limit of 10 is an exact fit and must pass, a limit of 9 must fail.
  Make("plain", "0123456789");
  fs::create_directory("dir");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);  // no writer: an open that waited would hang the test
  fs::create_symlink("plain", "link");
  fs::create_symlink("/dev/zero", "zero");
  fs::create_symlink("missing", "dangling");
  struct Case {
    const char* path;
    size_t limit;
    bool ok;
    const char* problem;
  } cases[] = {
      {"plain", 10, true, ""},
      {"link", 10, true, ""},
      {"plain", 9, false, "is too large (more than 9 bytes)"},
      {"dir", 100, false, "is a directory"},
      {"pipe", 100, false, "is a named pipe"},
      {"zero", 100, false, "is a device"},
      {"/dev/zero", kLargestGameFile, false, "is a device"},
      {"dangling", 100, false, "does not exist"},
      {"nothing", 100, false, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The old contents must be gone after a failure, so a caller can't mistake them for the
    // file's. The problem starts empty and must stay so on success.
    std::string contents = "old", problem;
    EXPECT_EQ(ReadRegularFile(c.path, c.limit, contents, problem), c.ok);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(contents, c.ok ? "0123456789" : "");
  }
}

TEST_F(FileLayerTest, AFileReportingNoSizeIsReadOnlyUpToTheLimit) {
  // /proc/self/pagemap says it is a regular file of size 0 and reads on for
  // terabytes.
  if (!fs::exists("/proc/self/pagemap")) GTEST_SKIP() << "no /proc/self/pagemap on this system";
  fs::create_symlink("/proc/self/pagemap", "SAVEGA.DAT");
  LinuxFileSystem files;
  std::string contents;
  // The reported size of 0 would pass a check made before reading, so the limit has to be applied
  // to the bytes as they arrive.
  EXPECT_FALSE(files.ReadFile("SAVEGA.DAT", contents));
  EXPECT_EQ(files.Problem(), "SAVEGA.DAT: is too large (more than 16 MB)");
  EXPECT_TRUE(contents.empty());
}

TEST_F(FileLayerTest, GameFilesOfTheWrongKindAreNamedWithWhatIsWrong) {
  LinuxFileSystem files;
  fs::create_directory("YRN01A.DAT");
  ASSERT_EQ(mkfifo("A001.PAK", 0600), 0);
  // The directory matches the pattern but doesn't count as a file. The search finds nothing, yet
  // Problem() names the entry that was passed over.
  EXPECT_EQ(files.FindFirst("YRN???.DAT"), std::nullopt);
  EXPECT_EQ(files.Problem(), "YRN01A.DAT is a directory");
  std::string contents;
  // The lookup ignores case, and the message gives the name as it stands in the directory, not as
  // it was asked for.
  EXPECT_FALSE(files.ReadFile("a001.pak", contents));
  EXPECT_EQ(files.Problem(), "A001.PAK: is a named pipe");
  Make("YRN01B.DAT", "db");
  // The directory YRN01A.DAT is still there and sorts first, but a usable match makes the search
  // succeed and clears the problem.
  EXPECT_EQ(files.FindFirst("YRN???.DAT"), "YRN01B.DAT");
  EXPECT_EQ(files.Problem(), "");
}

TEST_F(FileLayerTest, ASaveHonoursTheOldFilesWriteProtection) {
  LinuxFileSystem files;
  Make("SAVEGA.DAT", "kept");
  fs::permissions("SAVEGA.DAT", fs::perms::owner_read | fs::perms::group_read);
  // Replacing a file by renaming another over it needs rights on the directory only, so the old
  // file's own mode must be checked before. This test isn't skipped for root, so the refusal can't
  // rest on the system saying no.
  EXPECT_FALSE(files.WriteFile("SAVEGA.DAT", "new"));
  EXPECT_EQ(files.Problem(), "SAVEGA.DAT: is read-only");
  EXPECT_EQ(ReadWholeFile("SAVEGA.DAT"), "kept");
  // A writable file keeps its permissions when replaced.
  Make("SAVEGB.DAT", "old");
  fs::permissions("SAVEGB.DAT", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(files.WriteFile("SAVEGB.DAT", "new"));
  EXPECT_EQ(ReadWholeFile("SAVEGB.DAT"), "new");
  EXPECT_EQ(fs::status("SAVEGB.DAT").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Something that is not a file is never replaced.
  fs::create_directory("SAVEGC.DAT");
  ASSERT_EQ(mkfifo("SAVEGD.DAT", 0600), 0);
  EXPECT_FALSE(files.WriteFile("SAVEGC.DAT", "x"));
  EXPECT_EQ(files.Problem(), "SAVEGC.DAT: is a directory");
  EXPECT_FALSE(files.WriteFile("SAVEGD.DAT", "x"));
  EXPECT_EQ(files.Problem(), "SAVEGD.DAT: is a named pipe");
  // The exact list shows that neither the refused saves nor the successful one left a temporary
  // file.
  EXPECT_EQ(Names(), (std::vector<std::string>{"SAVEGA.DAT", "SAVEGB.DAT", "SAVEGC.DAT", "SAVEGD.DAT"}));
}

TEST_F(FileLayerTest, ASaveThroughALinkReplacesTheLinkNotItsTarget) {
  fs::create_directory("elsewhere");
  Make("elsewhere/precious", "precious");
  fs::create_symlink("elsewhere/precious", "SAVEGA.DAT");
  LinuxFileSystem files;
  EXPECT_TRUE(files.WriteFile("SAVEGA.DAT", "saved"));
  // Opening the name for writing would follow the link and overwrite "precious". Putting a new
  // file in place of the name leaves the target alone.
  EXPECT_FALSE(fs::is_symlink("SAVEGA.DAT"));
  EXPECT_EQ(ReadWholeFile("SAVEGA.DAT"), "saved");
  EXPECT_EQ(ReadWholeFile("elsewhere/precious"), "precious");
}

TEST_F(FileLayerTest, ASaveIntoAReadOnlyDirectoryFailsAndSaysWhy) {
  if (RunningAsRoot())
    GTEST_SKIP()
        << "running as root, whom the system lets write a read-only directory; to cover this, run it "
           "as another user: TEST_TMPDIR=/tmp/ setpriv --reuid=nobody --regid=nogroup --clear-groups "
           "BUILD/yarn_tests --gtest_filter='FileLayerTest.ASaveIntoAReadOnly*'";
  Make("SAVEGA.DAT", "kept");
  fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
  LinuxFileSystem files;
  EXPECT_FALSE(files.WriteFile("SAVEGA.DAT", "new"));
  EXPECT_EQ(files.Problem(), "SAVEGA.DAT: cannot be written: Permission denied");
  EXPECT_EQ(ReadWholeFile("SAVEGA.DAT"), "kept");
}

TEST_F(FileLayerTest, StaleTemporariesOfAKilledSaveAreRemovedAndLiveOnesKept) {
  // The prefix carries the save's own name, so cleaning up for SAVEGA.DAT never matches the
  // temporaries of SAVEGB.DAT.
  const std::string prefix = TemporaryPrefix("SAVEGA.DAT");
  EXPECT_EQ(prefix, ".SAVEGA.DAT.yarnspin-");
  // Access and modification time, both far in the past, so that the age alone would make the file
  // stale.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  auto makeTemporary = [&](const std::string& name, bool aged) {
    Make(name, "partial");
    if (aged) utimensat(AT_FDCWD, name.c_str(), old, 0);
  };
  makeTemporary(prefix + "killed", true);
  makeTemporary(prefix + "recent", false);             // a save that may still be starting
  makeTemporary(prefix + "locked", true);              // a save still writing
  makeTemporary(".SAVEGB.DAT.yarnspin-killed", true);  // another area's: left to its own saves
  makeTemporary("SAVEGA.DAT.XXXXXX", true);            // not of our naming
  const int writer = open((prefix + "locked").c_str(), O_RDONLY);
  ASSERT_GE(writer, 0);
  // An flock lock belongs to the open file, not to the process, so the save below meets it as a
  // conflict although it runs in this same process.
  ASSERT_EQ(flock(writer, LOCK_EX), 0);

  LinuxFileSystem files;
  // A temporary is removed only if it has this save's prefix, is old and is not locked. Of the
  // five files just "killed" meets all three.
  EXPECT_TRUE(files.WriteFile("SAVEGA.DAT", "saved"));
  // Closing releases the lock, so it must not happen before the save has done its cleaning.
  close(writer);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{".SAVEGA.DAT.yarnspin-locked", ".SAVEGA.DAT.yarnspin-recent",
                                      ".SAVEGB.DAT.yarnspin-killed", "SAVEGA.DAT", "SAVEGA.DAT.XXXXXX"}));
}

TEST_F(FileLayerTest, TheSweepOpensNothingButRegularFiles) {
  // A named pipe named like an old temporary, with a writer waiting for a
  // reader: opening it, even only to look, would let the writer through.
  const std::string pipe = TemporaryPrefix("SAVEGA.DAT") + "pipe01";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, pipe.c_str(), old, 0);
  std::atomic<bool> released = false;
  std::thread writer([&] {
    const int fd = open(pipe.c_str(), O_WRONLY);
    released = true;
    if (fd >= 0) close(fd);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the writer waits in open

  LinuxFileSystem files;
  EXPECT_TRUE(files.WriteFile("SAVEGA.DAT", "saved"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(released) << "the sweep opened the named pipe";
  // Let the writer go.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (reader >= 0) close(reader);
  EXPECT_TRUE(fs::exists(pipe));
}

TEST_F(FileLayerTest, ANameOfTheLongestLengthsIsWrittenAndItsTemporariesSwept) {
  // The temporary's name is longer than the file's: at 250 characters it
  // would pass the system's longest name, so it is cut, and two long names
  // that begin alike get temporaries of their own.
  const std::string a = std::string(249, 'A') + "1", b = std::string(249, 'A') + "2";
  const std::string prefix = TemporaryPrefix(a);
  EXPECT_LE(prefix.size() + 6, size_t{NAME_MAX});
  EXPECT_NE(prefix, TemporaryPrefix(b));
  EXPECT_EQ(TemporaryPrefix("dir/" + a), "dir/" + prefix);
  EXPECT_EQ(TemporaryPrefix(std::string(238, 'c')), "." + std::string(238, 'c') + ".yarnspin-");

  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  Make(prefix + "killed", "partial");
  utimensat(AT_FDCWD, (prefix + "killed").c_str(), old, 0);
  LinuxFileSystem files;
  for (const std::string& name : {a, std::string(255, 'Z')}) {
    SCOPED_TRACE(name.size());
    EXPECT_TRUE(files.WriteFile(name, "long")) << files.Problem();
    EXPECT_EQ(ReadWholeFile(name), "long");
    EXPECT_TRUE(files.WriteFile(name, "again")) << files.Problem();
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{a, std::string(255, 'Z')}));
}

TEST_F(FileLayerTest, ASaveOnAFullDiskKeepsTheOldFileAndLeavesNothing) {
  // A file size limit stands in for a full disk: writes past it fail.
  Make("SAVEGA.DAT", "the old game");
  // The size limit would stay on the whole test program, so it is set in a child process, which
  // reports back through its exit status.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal kills a process that writes past its limit. Ignored, it lets the
    // write fail with an error, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    LinuxFileSystem files;
    // The 10000 bytes cross the limit of 4096, so the failure comes when part of the data may
    // already be written.
    const bool refused = !files.WriteFile("SAVEGA.DAT", std::string(10000, '1')) &&
                         files.Problem() == "SAVEGA.DAT: cannot be written: File too large";
    // _exit skips the destructors and exit handlers inherited from the test program; the fixture's
    // directory is the parent's to remove.
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWholeFile("SAVEGA.DAT"), "the old game");
  EXPECT_EQ(Names(), std::vector<std::string>{"SAVEGA.DAT"});
}

TEST_F(FileLayerTest, ConcurrentSavesIntoOneAreaAlwaysLeaveOneWholeFile) {
  // Several processes save into SAVEGA.DAT at once, each its own contents of
  // its own length, while this one reads it: every read is one whole save.
  constexpr int kWriters = 6;
  constexpr int kSaves = 150;
  std::vector<std::string> contents;
  // Writer 0 saves 1000 times 'a', writer 5 saves 5985 times 'f'. A mixed or cut file therefore
  // equals none of the six strings.
  for (int w = 0; w < kWriters; ++w)
    contents.push_back(std::string(1000 + 997 * w, static_cast<char>('a' + w)));
  LinuxFileSystem files;
  // The file exists before the first child starts, so the reader has something to find from the
  // beginning.
  ASSERT_TRUE(files.WriteFile("SAVEGA.DAT", contents[0]));
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      LinuxFileSystem own;
      int failures = 0;
      for (int i = 0; i < kSaves; ++i) failures += own.WriteFile("SAVEGA.DAT", contents[w]) ? 0 : 1;
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  int torn = 0, reads = 0;
  // A finished child still answers kill(pid, 0) until waitpid collects it. The children are
  // counted before collecting, so the loop makes one more round after the last one is gone and
  // then ends with a count of 0.
  for (size_t alive = children.size(); alive > 0;) {
    std::string read;
    if (files.ReadFile("SAVEGA.DAT", read)) {
      ++reads;
      // Only a successful read is judged: it must equal one writer's contents in full.
      if (std::find(contents.begin(), contents.end(), read) == contents.end()) ++torn;
    }
    alive = 0;
    for (pid_t pid : children) alive += kill(pid, 0) == 0 ? 1 : 0;
    int status;
    // WNOHANG makes waitpid return 0 while children are still running and -1 when none are left;
    // both end the loop without blocking the reader.
    while (waitpid(-1, &status, WNOHANG) > 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  // Without a single successful read the check for torn files would pass while proving nothing.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"SAVEGA.DAT"});
}

// The printer file and the one line each failure reports.
struct PrinterRun {
  std::vector<std::string> reports;
  // Two lines are written so that a failure has several chances to be reported; a printer that
  // complained at each call would leave more than one entry in reports.
  void Echo(const std::string& path, const std::string& text) {
    FilePrinter printer(path, [this](const std::string& line) { reports.push_back(line); });
    printer.Write(text);
    printer.NewLine();
    printer.Write(text);
    printer.NewLine();
    printer.Close();
  }
};

TEST_F(FileLayerTest, ThePrinterUsesOnlyARegularFileAndSaysOnceWhenItCannot) {
  const std::string here = root.string() + "/";
  Make("target", "untouched");
  // Reading a game file follows a link, but the printer refuses one, because it would append to
  // whatever the link points at.
  fs::create_symlink("target", "link.txt");
  fs::create_directory("dir.txt");
  ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);  // a blocking open would wait here for ever
  struct Case {
    std::string path;
    std::string report;  // empty: the echo is written
  } cases[] = {
      {here + "LPT1.TXT", ""},
      {here + "link.txt", "is a symbolic link"},
      {here + "dir.txt", "is a directory"},
      {here + "pipe.txt", "is a named pipe"},
      {"/dev/null", "is a device"},
      {here + "no/such/dir/LPT1.TXT", "cannot be opened: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PrinterRun run;
    run.Echo(c.path, "echo");
    if (c.report.empty()) {
      EXPECT_TRUE(run.reports.empty());
      EXPECT_EQ(ReadWholeFile(c.path), "echo\necho\n");
    } else {
      // Comparing the whole vector checks the count as well as the text: exactly one report for
      // two lines and the close.
      EXPECT_EQ(run.reports, std::vector<std::string>{"printer " + c.path + ": " + c.report +
                                                      "; the printer echo is lost"});
    }
  }
  // The refused link must not have let any of the echo through to its target.
  EXPECT_EQ(ReadWholeFile("target"), "untouched");
}

TEST_F(FileLayerTest, APrinterOnAFullDiskSaysSoOnceAndPlayGoesOn) {
  // A file size limit stands in for a full disk: writes past it fail.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    PrinterRun run;
    // Two lines of 10000 characters against a limit of 4096: the first write already fails, and
    // what follows must stay silent.
    run.Echo("LPT1.TXT", std::string(10000, 'x'));
    const bool once =
        run.reports.size() == 1 &&
        run.reports[0] == "printer LPT1.TXT: cannot be written: File too large; the printer echo is lost";
    // The reports live in the child's memory, so only the verdict can reach the parent, as the
    // exit status.
    _exit(once ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Unlike a save, the echo is appended in place, so a part of it up to the limit may remain.
  EXPECT_LE(fs::file_size("LPT1.TXT"), 4096u);
}

}  // namespace
}  // namespace yarn
