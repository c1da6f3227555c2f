// Nothing that reaches a terminal can act on it. Typed lines are kept to what
// the keyboard could have typed: whatever arrives on standard input (control
// characters, a terminal's escape sequences, bytes above 127, invalid UTF-8,
// lines of any length), the line that reaches the game and its echo hold at
// most 255 printable characters. And a database text that holds control
// characters reaches the screen's tape without them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/opcode_table.h"
#include "platform/linux_keyboard.h"
#include "platform/screen.h"
#include "platform/tape.h"
#include "play/run.h"
#include "support/entry_builder.h"
#include "support/scripted_platform.h"
#include "world/writer.h"

namespace yarn {
namespace {

using namespace std::string_literals;

TEST(TypedInput, OnlyWhatAKeyCouldTypeIsKept) {
  struct Case {
    std::string read;
    std::string kept;
  } cases[] = {
      {"get lamp", "get lamp"},
      {"get\tlamp", "get lamp"},
      {"\x01\x07go\x1fnorth\r", "gonorth"},
      {"nul\0in the middle"s, "nulin the middle"},
      // Backspace and DEL take back the character before them.
      {"loox\bk", "look"},
      {"\b\bgo", "go"},
      {"x\bgo", "go"},  // the line's first character can be taken back
      {"lookk\x7f", "look"},
      // Arrow keys, function keys and colour codes are dropped whole.
      {"g\x1b[Det\x1b[1;5C lamp\x1bOP", "get lamp"},
      {"\x1b[31mred\x1b[0m", "red"},
      {"end\x1b", "end"},
      {"open\x1b[", "open"},
      {"\x1bxy", "xy"},
      // Characters beyond ASCII have no key; broken UTF-8 is dropped too.
      {"caf\xc3\xa9 \xe2\x98\x83 lait", "caf  lait"},
      {"\xff\xfe\x80ok\xc3", "ok"},
      // At most 255 characters; a backspace still works in a full line.
      {std::string(300, 'a'), std::string(255, 'a')},
      {std::string(300, 'a') + "\b", std::string(254, 'a')},
      {std::string(255, 'a') + "\bb", std::string(254, 'a') + "b"},
  };
  for (const Case& c : cases) {
    std::string line = c.read;
    KeepTypedCharacters(line);
    EXPECT_EQ(line, c.kept) << c.read;
  }
}

TEST(TypedInput, ThePlainKeyboardEchoesOnlyWhatItKeeps) {
  std::istringstream input("\x1b[31mget\x1b[0m\t\xe2\x98\x83 lamp\r\n"s + std::string(400, 'x') + "\n");
  std::ostringstream out;
  Tape tape(out);
  Screen screen;
  screen.SetTape(&tape);
  StreamKeyboard keyboard(input);
  std::string line;

  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, "get  lamp");
  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, std::string(255, 'x'));
  screen.Finish();
  // The long line takes three full rows and 15 cells of a fourth.
  EXPECT_EQ(out.str(), "get  lamp\n" + std::string(255, 'x') + "\n");
  EXPECT_EQ(screen.Row(), 6);
}

TEST(TypedInput, AStreamWithoutLineEndsIsReadALineAtATime) {
  // Ten megabytes without a line end, then a line: each read keeps 255
  // characters, and the reader never holds the ten megabytes.
  std::istringstream input(std::string(10u << 20, 'a') + "\nlook");
  Screen screen;
  StreamKeyboard keyboard(input);
  std::string line;
  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, std::string(255, 'a'));
  EXPECT_LT(line.capacity(), 1u << 20);
  ASSERT_TRUE(keyboard.ReadLine(screen, line));
  EXPECT_EQ(line, "look");
  EXPECT_FALSE(keyboard.ReadLine(screen, line));
}

TEST(GameText, ControlCharactersNeverReachTheTape) {
  test::Rig rig;
  World& w = rig->world;
  w.db.header.MaxMessage = 1;
  w.db.Messages[0] = "YOU";
  // A quoted field keeps its line ends; any other byte may stand in it too.
  // 0x9B is the one-byte form of ESC [ on terminals that take C1 controls.
  w.db.Messages[1] =
      "Two\r\nlines, \x1b[2Jcleared\x07 \x1b]0;title\x07 caf\x82 \x9b"
      "2J \xa0\xff";
  test::SetActionTable(w, {test::Entry(0, 100).Act(1)});
  rig.files.files["YRN01A.DAT"] = WriteDatabase(w);
  rig.keyboard.lines = {"80"};

  EXPECT_EQ(yarn::Run(*rig), 0);
  const std::string tape = rig.Finish();
  EXPECT_NE(tape.find("Two??lines, ?[2Jcleared? ?]0;title? caf? ?2J \xa0\xff"), std::string::npos) << tape;
  for (char c : tape) {
    const auto code = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (code >= 0x20 && code != 0x7F && (code < 0x80 || code > 0x9F))) << int{code};
  }
}

}  // namespace
}  // namespace yarn
