// The printer file, the plain keyboard and the timer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fd_input.h"
#include "platform/linux_keyboard.h"
#include "platform/linux_printer.h"
#include "platform/linux_services.h"
#include "platform/screen.h"
#include "platform/tape.h"
#include "support/temp_directory.h"

namespace yarn {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;

// The process number keeps test programs running at the same time off each other's files. Nothing
// is created here; the caller removes the file.
fs::path TemporaryPath(const char* name) {
  return fs::temp_directory_path() / (std::string(name) + "." + std::to_string(getpid()));
}

TEST(FilePrinter, AppendsAndBreaksLinesOnceAWidthIsSet) {
  const fs::path path = TemporaryPath("yarnprinter");
  // The printer appends, so a file left by an earlier run would spoil the comparison.
  fs::remove(path);
  {
    FilePrinter printer(path.string(), nullptr);
    EXPECT_FALSE(fs::exists(path));  // opened only when first needed
    printer.Write("abc");
    printer.WriteChar('\x7f');
    printer.NewLine();
    printer.SetWidth(132);
    printer.Write(std::string(132, 'x'));
    printer.NewLine();  // exactly at the width: no empty line
    // One character over the width: 132 go on the first line and the last 'y' starts the next,
    // which the line end then closes.
    printer.Write(std::string(133, 'y'));
    printer.NewLine();
  }
  {
    // The first printer's scope has ended, so its output is in the file; this one must add to it
    // rather than start anew.
    FilePrinter again(path.string(), nullptr);
    again.Write("more");
  }
  EXPECT_EQ(ReadWholeFile(path),
            "abc\x7f\n" + std::string(132, 'x') + "\n" + std::string(132, 'y') + "\ny\nmore");
  fs::remove(path);
}

TEST(FilePrinter, AFileThatCannotBeOpenedIsReportedOnceAndIgnored) {
  int reports = 0;
  FilePrinter printer("/nonexistent-dir/LPT1.TXT", [&reports](const std::string&) { ++reports; });
  printer.Write("lost");
  printer.WriteChar('x');
  printer.NewLine();
  EXPECT_EQ(reports, 1);
}

TEST(StreamKeyboard, ReadsEachLineAsTypedAtTheCursor) {
  // The three lines cover a carriage return to drop, a line longer than kMaxInputLine and a last
  // line with no line end.
  std::istringstream input("look\r\n" + std::string(300, 'a') + "\nlast without end");
  std::ostringstream out;
  Tape tape(out);
  Screen screen;
  screen.SetTape(&tape);
  StreamKeyboard keyboard(input);
  std::string line;

  screen.Write("> ");
  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, "look");
  EXPECT_EQ(screen.RowText(1).substr(0, 7), "> look ");
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Column(), 1);

  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, std::string(kMaxInputLine, 'a'));
  // The surplus of the long line is discarded; otherwise this read would return the remaining
  // letters.
  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, "last without end");

  // Key waits take nothing; the end of input ends a line read.
  EXPECT_TRUE(keyboard.WaitKey());
  EXPECT_FALSE(keyboard.KeyWaiting());
  screen.Write("> ");
  EXPECT_FALSE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, "");
  screen.Finish();
  EXPECT_EQ(out.str(), "> look\n" + std::string(kMaxInputLine, 'a') + "\nlast without end\n> \n");
}

// Standard input as the plain front-end reads it: a line is taken as soon as
// it is there (a program answering each prompt sends one line and waits),
// however the bytes come, and once the input has ended it stays ended.
TEST(FdInputBuffer, GivesEachLineAsItArrivesAndStaysEnded) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  FdInputBuffer buffer(ends[0]);
  Screen screen;
  StreamKeyboard keyboard(buffer);
  std::string line;
  auto send = [&](const std::string& text) {
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };

  send("n\n");
  ASSERT_TRUE(keyboard.ReadLine(screen, line));  // returns without more input
  EXPECT_EQ(line, "n");
  // A line longer than a block (and than what is read of it), then one in two pieces.
  send(std::string(6000, 'x') + "\nlo");
  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, std::string(kMaxInputLine, 'x'));
  send("ok\nlast without end");
  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, "look");
  close(ends[1]);
  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, "last without end");
  EXPECT_FALSE(keyboard.ReadLine(screen, line));
  EXPECT_FALSE(keyboard.ReadLine(screen, line));
  close(ends[0]);
}

TEST(SleepTimer, PausesForTheGivenUnits) {
  using Clock = std::chrono::steady_clock;
  SleepTimer none(0.0);
  SleepTimer short_unit(2.0);
  auto start = Clock::now();
  // A unit of 0 makes even 1000 units no wait at all, and a negative count below must return at
  // once.
  none.Pause(1000.0);
  short_unit.Pause(-3.0);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  start = Clock::now();
  short_unit.Pause(5.3);
  // 5.3 units of 2 milliseconds are 10.6 milliseconds. Only the lower bound is checked, as a sleep
  // may overrun on a busy system.
  EXPECT_GE(Clock::now() - start, std::chrono::microseconds(10600));
}

}  // namespace
}  // namespace yarn
