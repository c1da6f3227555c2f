// Tests of the scan-control, command, picture and pause opcodes.
#include <gtest/gtest.h>

#include <string>

#include "engine/opcodes_fixture.h"

namespace yarn {
namespace {

using test::OpcodeRig;

// Runs single opcodes against a prepared interpreter state and checks what they leave in the scan,
// the command, the screen or the timer. Run rebuilds the action table and puts TablePos back to 0
// but leaves the loop stack, variables and command alone, so one rig can carry state from one
// opcode to the next. An opcode that ends the program shows up as a thrown Transfer.
TEST(ControlOpcodes, LoopEndWithoutALoopWritesTheErrorLineOnlyToTheScreen) {
  OpcodeRig rig;
  rig->PrinterEcho = true;
  rig->scan.EntryNumber = 12;
  EXPECT_EQ(rig.Run(113), Continue::EndOfAction);
  EXPECT_EQ(rig.Row(1), "*** ERR *** NO 112 TO MATCH 113. CMD: 12");
  EXPECT_EQ(rig->screen.Row(), 2);
  // Echo was switched on above, so an empty printer text proves that the error line bypasses it.
  EXPECT_EQ(rig.printer.text, "");
  // The next entry read is pushed as a loop start, into slot 1.
  EXPECT_EQ(rig->scan.LoopTop, 0);
  EXPECT_TRUE(rig->scan.LoopMarkPending);
}

TEST(ControlOpcodes, LoopEndGoesBackToTheTopLoopStartUnlessBroken) {
  OpcodeRig rig;
  ScanState& s = rig->scan;
  // A slot holds the table position and entry number of a loop start. Slot 1 is on top, so 113
  // must return to position 40, entry 6.
  s.LoopStack[0] = {3, 1};
  s.LoopStack[1] = {40, 6};
  s.LoopTop = 1;
  s.EntryNumber = 9;
  EXPECT_EQ(rig.Run(113), Continue::ScanNextEntry);
  EXPECT_EQ(s.TablePos, 40);
  EXPECT_EQ(s.EntryNumber, 6);
  EXPECT_EQ(s.LoopTop, 0);
  // The jump pops the slot, and the pending mark gets the start entry pushed again when it is
  // read, which keeps the nesting depth the same from round to round.
  EXPECT_TRUE(s.LoopMarkPending);

  s.LoopMarkPending = false;
  rig.Run(115);
  EXPECT_EQ(rig.Run(113), Continue::EndOfAction);
  EXPECT_FALSE(s.LoopBreak);
  EXPECT_FALSE(s.LoopMarkPending);
  EXPECT_EQ(s.LoopTop, -1);
  // Run had set TablePos to 0; a jump to the remaining slot would have left 3 here.
  EXPECT_EQ(s.TablePos, 0);
}

TEST(ControlOpcodes, ReplacingAndRestoringTheCommandKeepScanningAsNotYetUnderstood) {
  OpcodeRig rig;
  AnalysedCommand& cmd = rig->Command();
  cmd = {};
  cmd.Verb = 1;
  cmd.Noun = 2;
  cmd.Prep = 3;
  cmd.Partp = 4;
  cmd.Noun2 = 5;
  cmd.Adverb = 6;
  cmd.Withlist[1] = 2;
  rig.Var(VAR_WITH_COUNT) = 1;
  auto expectKeepScanning = [&](const char* which) {
    EXPECT_EQ(rig->scan.ScanRequest, KeepScanning) << which;
    EXPECT_FALSE(rig->scan.ContinuationMode) << which;
    EXPECT_FALSE(rig->scan.DidSomething) << which;
    EXPECT_TRUE(rig->parser.CommandRejected) << which;
  };

  // These start opposite to the expected values, so the handler has to write them.
  rig->scan.ContinuationMode = rig->scan.DidSomething = true;
  rig->parser.CommandRejected = false;
  rig.Run(55, {7, 300});
  EXPECT_EQ(cmd.Verb, 7);
  EXPECT_EQ(cmd.Noun, 300);
  EXPECT_EQ(cmd.Prep + cmd.Partp + cmd.Noun2 + cmd.Adverb + rig.Var(VAR_WITH_COUNT), 0);
  // The copies follow the order verb, noun, preposition, adverb, participle, second noun.
  const int copies[] = {7, 300, 0, 0, 0, 0};
  for (int v = VAR_CMD_VERB; v <= VAR_CMD_NOUN2; ++v) EXPECT_EQ(rig.Var(v), copies[v - VAR_CMD_VERB]) << v;
  expectKeepScanning("55");

  rig->scan.ScanRequest = NoRequest;
  rig->scan.ContinuationMode = rig->scan.DidSomething = true;
  rig->parser.CommandRejected = false;
  // Opcode 55 zeroed the count. Setting it again shows that 121 leaves it and the with-list words
  // as they are.
  rig.Var(VAR_WITH_COUNT) = 1;
  const int saved[] = {11, 12, 13, 14, 15, 16};
  for (int v = VAR_CMD_VERB; v <= VAR_CMD_NOUN2; ++v)
    rig.Var(v) = static_cast<int16_t>(saved[v - VAR_CMD_VERB]);
  rig.Run(121);
  EXPECT_EQ(cmd.Verb, 11);
  EXPECT_EQ(cmd.Noun, 12);
  EXPECT_EQ(cmd.Prep, 13);
  EXPECT_EQ(cmd.Adverb, 14);
  EXPECT_EQ(cmd.Partp, 15);
  EXPECT_EQ(cmd.Noun2, 16);
  EXPECT_EQ(rig.Var(VAR_WITH_COUNT), 1);
  EXPECT_EQ(cmd.Withlist[1], 2);
  expectKeepScanning("121");
}

TEST(ControlOpcodes, PausesAskForTheirDelayUnits) {
  struct Case {
    int opcode;
    int held;  // V[3] for opcode 93
    double units;
  } cases[] = {
      {88, 0, 47766.0 / 9001.0}, {93, 4, 4}, {93, 0, 0}, {93, -5, 0}, {93, -32768, 0},
  };
  for (const Case& c : cases) {
    OpcodeRig rig;
    // The argument of 93 names a variable: V[3] = 4 asks for 4 units, while zero and negative
    // values ask for none.
    rig.Var(3) = static_cast<int16_t>(c.held);
    if (c.opcode == 93)
      rig.Run(93, {3});
    else
      rig.Run(c.opcode);
    EXPECT_DOUBLE_EQ(rig.timer.total, c.units) << c.opcode << " " << c.held;
  }
}

TEST(ControlOpcodes, APauseAfterTheInputEndedEndsTheProgram) {
  for (int opcode : {88, 93}) {
    OpcodeRig rig;
    rig.Var(3) = 2;
    rig.keyboard.ended = true;
    try {
      if (opcode == 93)
        rig.Run(93, {3});
      else
        rig.Run(88);
      // The checks sit in the catch block, so without this line a handler that simply returned
      // would pass.
      ADD_FAILURE() << opcode << " went on after the input ended";
    } catch (const Transfer& t) {
      EXPECT_EQ(t.kind, Transfer::Kind::EndProgram) << opcode;
      EXPECT_EQ(t.status, 0) << opcode;
    }
  }
}

TEST(ControlOpcodes, SceneLeavesTheRoomPictureStaleAndWaitsForAKey) {
  OpcodeRig rig;
  rig.Run(90, {7});
  EXPECT_EQ(rig->pictures.PictureName, "S007");
  EXPECT_EQ(rig.Flag(FLAG_PICTURE_STALE), kTrue);
  EXPECT_EQ(rig.keyboard.keysWaited, 1);
  EXPECT_NE(rig.Row(1).find("<Hit any key>"), std::string::npos);
}

}  // namespace
}  // namespace yarn
