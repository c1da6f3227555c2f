// Action opcodes that steer the scan from inside an entry, replace the
// command, name the prompt's addressee, show pictures and pause. Most only set
// fields of the scan state; the scan acts on them when the action is done.
#include "core/interpreter.h"
#include "core/transfer.h"
#include "engine/opcodes.h"
#include "engine/scan.h"
#include "engine/special_functions.h"
#include "pictures/pictures.h"
#include "text/output.h"
#include "util/int16.h"

namespace yarn {
namespace {

// A delay unit is 9,001 steps of a busy counting loop; opcode 88
// counts 47,766 of the same steps.
constexpr double kShortPauseUnits = 47766.0 / 9001.0;

// After a command was replaced the scan goes on past the current entry, and
// a later entry must match and pass anew for the command to count as done.
void KeepScanningAfterEntry(Interpreter& in) {
  in.scan.ScanRequest = KeepScanning;
  in.scan.ContinuationMode = false;
  in.scan.DidSomething = false;
  in.parser.CommandRejected = true;
}

}  // namespace

// Scan control.

Continue OpContinuationOff(Interpreter& in) {
  in.scan.ContinuationMode = false;
  return Continue::EndOfAction;
}

Continue OpContinuationOn(Interpreter& in) {
  in.scan.ContinuationMode = true;
  return Continue::EndOfAction;
}

Continue OpCancelRequest(Interpreter& in) {
  in.scan.ScanRequest = NoRequest;
  return Continue::EndOfAction;
}

Continue OpRestartScan(Interpreter& in) {
  // The scan starts over at entry 0 when this action is done.
  in.scan.ScanRequest = RestartScan;
  in.scan.ContinuationMode = false;
  in.scan.DidSomething = false;
  in.parser.CommandRejected = true;
  return Continue::EndOfAction;
}

Continue OpLoopStart(Interpreter& in) {
  // The next entry read becomes the loop's first entry and is pushed.
  in.scan.ContinuationMode = true;
  in.scan.LoopMarkPending = true;
  return Continue::EndOfAction;
}

Continue OpLoopEnd(Interpreter& in) {
  ScanState& s = in.scan;
  if (s.LoopBreak) {
    // Leave the loop; the rest of this entry runs.
    s.LoopBreak = false;
    --s.LoopTop;
    return Continue::EndOfAction;
  }
  s.LoopMarkPending = true;
  if (s.LoopTop < 0) {
    // Written straight to the screen, not through PrintMessage; MessageOut
    // only lends its capacity to build the line.
    in.MessageOut = "*** ERR *** NO 112 TO MATCH 113. CMD:";
    AppendNumberText(in.MessageOut, s.EntryNumber);
    WriteScreenLine(in, in.MessageOut);
    s.LoopTop = 0;
    return Continue::EndOfAction;
  }
  if (s.LoopTop >= kLoopStackSlots) RefuseReference(in, "loop", s.LoopTop);
  // Back to the loop's first entry, which is read and pushed again.
  const LoopSlot& top = s.LoopStack[static_cast<size_t>(s.LoopTop)];
  s.LastSentBack = {s.EntryStart - 1, s.EntryNumber};
  s.TablePos = top.position;
  s.EntryNumber = top.entry;
  --s.LoopTop;
  return Continue::ScanNextEntry;
}

Continue OpForgetLoop(Interpreter& in) {
  // With no loop open this takes LoopTop below -1; nothing is read or written
  // until a loop start would be stored, which the scan refuses outside the stack.
  --in.scan.LoopTop;
  return Continue::EndOfAction;
}

Continue OpBreakLoop(Interpreter& in) {
  in.scan.LoopBreak = true;
  return Continue::EndOfAction;
}

Continue OpKeepScanning(Interpreter& in) {
  KeepScanningAfterEntry(in);
  return Continue::EndOfAction;
}

Continue OpMarkUnderstood(Interpreter& in) {
  in.parser.CommandRejected = false;
  return Continue::EndOfAction;
}

Continue OpMarkDone(Interpreter& in) {
  in.scan.DidSomething = true;
  return Continue::EndOfAction;
}

Continue OpForgetLoops(Interpreter& in) {
  in.scan.LoopTop = -1;
  in.scan.LoopMarkPending = false;
  return Continue::EndOfAction;
}

// Commands and the prompt.

Continue OpReplaceCommand(Interpreter& in) {
  int16_t verb = FetchValue(in);
  int16_t noun = FetchValue(in);
  AnalysedCommand& cmd = in.Command();
  cmd.Verb = verb;
  cmd.Noun = noun;
  cmd.Prep = cmd.Adverb = cmd.Partp = cmd.Noun2 = 0;
  in.Var(VAR_WITH_COUNT) = 0;
  // A later 121 returns to this command, not to the typed one.
  CopyCommandToVars(in);
  KeepScanningAfterEntry(in);
  return Continue::EndOfAction;
}

Continue OpSetAddressee(Interpreter& in) {
  in.world.state.AddresseeCode = FetchValue(in);
  return Continue::EndOfAction;
}

Continue OpRestoreCommand(Interpreter& in) {
  // The with-list and its count stay as they are.
  AnalysedCommand& cmd = in.Command();
  cmd.Verb = in.Var(VAR_CMD_VERB);
  cmd.Noun = in.Var(VAR_CMD_NOUN);
  cmd.Prep = in.Var(VAR_CMD_PREP);
  cmd.Adverb = in.Var(VAR_CMD_ADVERB);
  cmd.Partp = in.Var(VAR_CMD_PARTP);
  cmd.Noun2 = in.Var(VAR_CMD_NOUN2);
  KeepScanningAfterEntry(in);
  return Continue::EndOfAction;
}

// No operation.

Continue OpNothing87(Interpreter&) {
  return Continue::EndOfAction;
}
Continue OpNothing96(Interpreter&) {
  return Continue::EndOfAction;
}
Continue OpNothing120(Interpreter&) {
  return Continue::EndOfAction;
}

// Pauses; the keyboard is not read while they last. When the input has
// ended meanwhile (the window was closed) the program ends, as it does at the
// next read, so that a game pausing in a loop cannot outlive its window.

void PauseFor(Interpreter& in, double units) {
  in.timer.Pause(units);
  if (in.keyboard.InputEnded()) EndProgram(0);
}

Continue OpShortPause(Interpreter& in) {
  PauseFor(in, kShortPauseUnits);
  return Continue::EndOfAction;
}

Continue OpPauseVar(Interpreter& in) {
  int16_t units = FetchVar(in);
  if (units > 0) PauseFor(in, units);
  return Continue::EndOfAction;
}

// Pictures.

Continue OpShowRoomPicture(Interpreter& in) {
  ShowRoomPicture(in);
  return Continue::EndOfAction;
}

Continue OpShowScene(Interpreter& in) {
  ShowScenePicture(in, FetchValue(in));
  DrawPicture(in);
  // The room picture is drawn again when the database asks for it.
  in.Flag(FLAG_PICTURE_STALE) = kTrue;
  HitAnyKey(in);
  return Continue::EndOfAction;
}

Continue OpSpecial(Interpreter& in) {
  int16_t function = FetchValue(in);
  FetchArgument(in);
  RunSpecialFunction(in, function, in.scan.ArgValue, in.scan.ArgItem);
  return Continue::EndOfAction;
}

}  // namespace yarn
