// Preparing, splitting and analysing a typed line, keeping undo steps and
// keeping the text that leaves the screen must not allocate. The
// replaceable allocation functions are replaced here, for the whole test
// program, by ones that count the allocations made.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <vector>
#include "core/undo.h"
#include "frontends/scrollback.h"

#include "core/interpreter.h"
#include "parser/parser.h"
#include "parser/parser_fixture.h"
#include "platform/linux_files.h"
#include "platform/tape.h"
#include "play/run.h"

namespace {
std::atomic<long> allocationCount{0};

void* CountedAllocation(std::size_t size) {
  ++allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace yarn {
namespace {

void PrepareSplitAndAnalyse(test::ParserRig& rig) {
  std::string typed = "grab the lamp's book, and ball";
  while (typed.size() + 7 <= kMaxInputLine) typed += " troll.";
  typed.resize(kMaxInputLine, '!');
  ParserState& parser = rig->parser;
  int commands = 0;

  const long before = allocationCount;
  rig.Type(typed);
  PreprocessCommand(*rig);
  do {
    if (parser.PendingCommandStart != 0) DropLeadingWords(parser, parser.PendingCommandStart);
    parser.PendingCommandStart = 0;
    AnalyseCommand(*rig);
    ++commands;
  } while (!parser.CommandRejected && parser.PendingCommandStart != 0);
  const long made = allocationCount - before;

  EXPECT_EQ(made, 0);
  EXPECT_FALSE(parser.CommandRejected);
  EXPECT_EQ(commands, 35);  // TAKE LAMP, TAKE BOOK, TAKE BALL, then TAKE TROLL 32 times
  EXPECT_EQ(rig.Describe(), "Verb=TAKE Noun=TROLL");
}

TEST(ParserAllocation, ALongLineIsPreparedSplitAndAnalysedWithoutAllocating) {
  for (bool planned : {false, true}) {
    SCOPED_TRACE(planned ? "substitutions planned as after a load" : "substitutions as set");
    test::ParserRig rig;
    rig.SetSubstitutions({",GRAB,=TAKE,", ",THE,AND,"});
    if (planned) PlanSubstitutions(*rig);
    PrepareSplitAndAnalyse(rig);
  }
}

}  // namespace
}  // namespace yarn

namespace yarn {
namespace {

TEST(UndoAllocation, KeepingAndPuttingBackTurnsAllocatesNothing) {
  test::ParserRig rig;
  rig->undo.Clear();  // play begins
  rig->pictures.LoadedPictureName = "R001";
  std::string undone;
  undone.reserve(kMaxInputLine);
  // Each slot of the ring is made when a step is first captured into it.
  for (int turn = 0; turn <= kUndoDepth; ++turn) {
    rig->undo.Capture(*rig);
    rig->undo.Commit();
  }
  rig->undo.Clear();
  const long before = allocationCount;
  for (int turn = 0; turn < 3 * kUndoDepth; ++turn) {
    rig->undo.Capture(*rig);
    rig->undo.NoteTyped("GET THE LAMP AND THE BOOK");
    rig->undo.Commit();
    rig->Var(1) = static_cast<int16_t>(turn);
  }
  while (rig->undo.Undo(*rig, undone)) {
  }
  const long made = allocationCount - before;
  EXPECT_EQ(made, 0);
  EXPECT_EQ(rig->Var(1), 2 * kUndoDepth - 1);  // the state before the oldest step kept
  EXPECT_EQ(undone, "GET THE LAMP AND THE BOOK");
}

}  // namespace
}  // namespace yarn

namespace yarn {
namespace {

// The text that leaves the screen goes into a front-end's scrollback ring
// without allocating, whether the ring has room or is full.
TEST(ScrollbackAllocation, TextLeavingTheScreenAllocatesNothing) {
  auto scrollback = std::make_unique<Scrollback>();
  Screen screen;
  screen.SetMode(80);
  screen.SetHistory(scrollback.get());
  const std::string line(60, 'x');
  const long before = allocationCount;
  for (size_t i = 0; i < Scrollback::kCapacity + 100; ++i) {
    screen.Write(line);
    screen.NewLine();
  }
  screen.EraseRows(21, 24);
  screen.Clear();
  const long made = allocationCount - before;
  EXPECT_EQ(made, 0);
  EXPECT_EQ(scrollback->Kept(), Scrollback::kCapacity);
  screen.SetHistory(nullptr);
}

// Takes the tape and drops it, as a terminal would, without growing.
class DiscardingBuffer : public std::streambuf {
 public:
  long written = 0;

 protected:
  int overflow(int c) override {
    ++written;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    written += n;
    return n;
  }
};

// Types the lines one by one and notes the allocations made so far at each.
class CountingKeyboard : public Keyboard {
 public:
  explicit CountingKeyboard(std::vector<std::string> lines) : lines_(std::move(lines)) {
    counts.reserve(lines_.size() + 1);
  }
  bool ReadLine(Screen& screen, std::string& line) override {
    counts.push_back(allocationCount);
    if (next_ >= lines_.size()) return false;
    line.assign(lines_[next_++]);
    EchoTypedLine(screen, line);
    return true;
  }
  bool KeyWaiting() override { return false; }
  bool WaitKey() override { return true; }
  std::vector<long> counts;

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

// The demo's steady round (the benchmark's): once every room of it has been
// seen and every slot of the undo ring made (each is made when first used, in
// the first 33 lines), a round allocates nothing, in 80 columns and with
// pictures in 40.
TEST(TurnAllocation, TheDemosSteadyRoundAllocatesNothing) {
  const std::filesystem::path demo = YARN_BINARY_DIR "/games/demo";
  if (!std::filesystem::exists(demo / "YRN01A.DAT")) GTEST_SKIP() << "the demo is not built";
  const std::vector<std::string> round = {"n", "n",    "examine wheel", "s", "w",    "e",
                                          "s", "look", "read note",     "i", "help", "eat lantern"};
  for (int columns : {80, 40}) {
    SCOPED_TRACE(columns);
    std::vector<std::string> lines = {"n"};  // no saved game
    for (int k = 0; k < 5; ++k) lines.insert(lines.end(), round.begin(), round.end());
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(demo);
    DiscardingBuffer sink;
    std::ostream out(&sink);
    Screen screen;
    Tape tape(out);
    screen.SetTape(&tape);
    CountingKeyboard keyboard(lines);
    test::CountingSound sound;
    test::NoTimer timer;
    test::MemoryPrinter printer;
    LinuxFileSystem files;
    RunOptions options;
    options.Columns = static_cast<int16_t>(columns);
    Interpreter interpreter(Platform{screen, keyboard, sound, timer, printer, files}, options);
    yarn::Run(interpreter);
    screen.SetTape(nullptr);
    std::filesystem::current_path(home);
    // Read 0 is the saved-game question (the columns come from the options);
    // the rounds start at read 1, and the last read finds the input's end.
    ASSERT_EQ(keyboard.counts.size(), lines.size() + 1);
    EXPECT_GT(sink.written, 4 * 1000) << "the rounds were not played";
    const size_t settled = 1 + 3 * round.size();
    static_assert(3 * 12 > kUndoDepth + 1);
    EXPECT_EQ(keyboard.counts.back() - keyboard.counts[settled], 0)
        << "allocations in the last two rounds; the first three made "
        << keyboard.counts[settled] - keyboard.counts[1];
  }
}

}  // namespace
}  // namespace yarn
