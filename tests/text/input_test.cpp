// Tests of the keyboard questions, command-line reads and upper-casing.
#include "text/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/transfer.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"

namespace yarn {
namespace {

using test::Rig;

// Checks the upper-casing on a plain string, and the two questions and the command-line read
// through a Rig, whose keyboard hands out lines from a list. A refused answer makes the question
// come again and take the next line, so a case lists its refused answers first and the accepted
// one last. Refusals are counted on the tape once Rig::Finish has completed it. With an empty list
// the keyboard reports the end of input, which must leave each read as a Transfer.
int RedoCount(const std::string& tape) {
  return static_cast<int>(test::Count(tape, "?Redo from start\n"));
}

TEST(UpperCaseMessage, ChangesOnlyTheAsciiSmallLetters) {
  // '{' directly follows 'z', so a range one too long shows here; the \xE9 bytes lie above ASCII
  // and must come out as they went in.
  std::string text = "get Lamp, z{a}@ \xE9t\xE9 'S";
  UpperCaseMessage(text);
  EXPECT_EQ(text, "GET LAMP, Z{A}@ \xE9T\xE9 'S");
  std::string empty;
  UpperCaseMessage(empty);
  EXPECT_EQ(empty, "");
}

TEST(AskNumber, TakesOnlyASixteenBitNumber) {
  struct Case {
    // 32768 and -32769 miss the 16-bit range by one. The last case holds eleven answers, so ten
    // refusals are expected.
    std::vector<std::string> answers;
    int16_t value;
  } cases[] = {
      {{"40"}, 40},
      {{"  -32768  "}, -32768},
      {{"+12"}, 12},
      {{"007"}, 7},
      {{"", "   ", "abc", "32768", "-32769", "1,2", "- 5", "5x", "\"5\"", "99999999999", "80"}, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    Rig rig;
    rig.keyboard.lines.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(AskNumber(*rig, "How many"), c.value);
    EXPECT_TRUE(rig.keyboard.lines.empty());
    EXPECT_EQ(RedoCount(rig.Finish()), static_cast<int>(c.answers.size()) - 1);
  }
}

TEST(AskNumber, RefusalIsALineOfItsOwnAndThePromptComesBack) {
  Rig rig;
  // With the echo off, the empty printer text expected below would prove nothing.
  rig->PrinterEcho = true;
  rig.keyboard.lines = {"x", "41"};
  rig.screen.Write("Before ");
  EXPECT_EQ(AskNumber(*rig, "How many columns(40/80)"), 41);
  EXPECT_EQ(rig.Finish(),
            "Before How many columns(40/80)? x\n"
            "?Redo from start\n"
            "How many columns(40/80)? 41\n");
  // The prompt goes to the screen only, never to the printer.
  EXPECT_EQ(rig.printer.text, "");
}

TEST(AskText, GivesOneValueWithoutBlanksAroundItOrQuotes) {
  struct Case {
    std::vector<std::string> answers;
    const char* value;
  } cases[] = {
      {{"  yes please  "}, "yes please"}, {{""}, ""},     {{"\" kept, inside \""}, " kept, inside "},
      {{"  \"open quote"}, "open quote"}, {{"\"\""}, ""}, {{"a,b", "\"a\" b", "\"a\",b", "done"}, "done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    Rig rig;
    rig.keyboard.lines.assign(c.answers.begin(), c.answers.end());
    // Not empty, so that the cases expecting "" show that the answer is overwritten.
    std::string answer = "old";
    AskText(*rig, "", answer);
    EXPECT_EQ(answer, c.value);
    EXPECT_EQ(RedoCount(rig.Finish()), static_cast<int>(c.answers.size()) - 1);
  }
}

TEST(Input, EndOfInputEndsTheProgramWithStatusZero) {
  const std::function<void(Interpreter&)> reads[] = {
      [](Interpreter& in) {
        std::string line;
        ReadCommandLine(in, line);
      },
      [](Interpreter& in) { AskNumber(in, "Number"); },
      [](Interpreter& in) {
        std::string answer;
        AskText(in, "Text", answer);
      },
  };
  for (const auto& read : reads) {
    Rig rig;
    try {
      read(*rig);
      // ADD_FAILURE does not leave the test, so the remaining reads are still tried.
      ADD_FAILURE() << "the read returned";
    } catch (const Transfer& transfer) {
      EXPECT_EQ(transfer.kind, Transfer::Kind::EndProgram);
      EXPECT_EQ(transfer.status, 0);
    }
  }
}

}  // namespace
}  // namespace yarn
