// The turn loop: after every load, the opening automatic pass and then, for
// ever, prompt, read, pre-process, analyse, command pass, automatic pass. The
// loop describes nothing and draws nothing itself; the adventure's actions do.
#include "play/turn_loop.h"

#include "core/interpreter.h"
#include "core/transfer.h"
#include "engine/scan.h"
#include "parser/parser.h"
#include "text/input.h"
#include "text/output.h"
#include "text/room.h"

namespace yarn {

namespace {

// Shows the prompt and reads a line; false when the line is empty.
bool ReadNewLine(Interpreter& in) {
  const std::string* addressee = in.world.AddresseeText();
  if (addressee == nullptr) FatalError("the addressee message is outside the message table");
  in.MessageOut.assign(*addressee);
  in.MessageOut += ", I WANT YOU TO ";
  PrintMessage(in);

  ReadCommandLine(in, in.MessageOut);
  if (in.PrinterEcho) {
    in.printer.Write(in.MessageOut);
    in.printer.WriteChar(' ');
  }
  if (in.MessageOut.empty()) return false;
  if (!in.PicturesOn()) EndLine(in);
  UpperCaseMessage(in.MessageOut);
  in.undo.NoteTyped(in.MessageOut);
  in.parser.CommandLine.assign(in.MessageOut);
  PreprocessCommand(in);
  return true;
}

}  // namespace

void BeginPlay(Interpreter& in) {
  in.undo.Clear();
  in.screen.Clear();
  in.screen.MoveTo(kWindowTop, 1);
  if (in.settings.DebugLevel == 4) {
    // Debug mode asked to skip the opening actions.
    in.settings.DebugLevel = 2;
  } else {
    AutomaticPass(in);
  }
  for (;;) {
    try {
      CommandPrompt(in);
    } catch (const Transfer& transfer) {
      // A turn undone at the play-again question: the next prompt follows.
      if (transfer.kind != Transfer::Kind::Resume) throw;
    }
  }
}

void CommandPrompt(Interpreter& in) {
  ParserState& parser = in.parser;
  parser.CommandRejected = false;
  bool pending = parser.PendingCommandStart != 0;
  // The state before a new line is what undo puts back; the commands of one
  // line are undone together.
  if (!pending) in.undo.Capture(in);
  // Where the player is, for the front-end's title (in the dark: nowhere).
  if (!pending && in.panel != nullptr)
    in.panel->Place(RoomIsLit(in) ? RoomName(in.world, in.world.state) : "");
  if (!pending && in.PicturesOn()) {
    PageTextWindow(in);
  } else {
    EndLine(in);
  }
  if (!pending && !ReadNewLine(in)) return;
  if (parser.CommandRejected) return;

  if (parser.PendingCommandStart != 0) DropLeadingWords(parser, parser.PendingCommandStart);
  parser.PendingCommandStart = 0;
  AnalyseCommand(in);
  if (parser.CommandRejected) {
    Print(in, "Try again please.");
    EndLine(in);
    IgnoreRestOfInput(in);
    return;
  }
  CopyCommandToVars(in);
  in.undo.Commit();
  in.PlayedBeforeLine = in.PlayedSinceSave;
  in.PlayedSinceSave = true;
  ActionScan(in);
  AutomaticPass(in);
}

void AutomaticPass(Interpreter& in) {
  int16_t verb = in.parser.command.Verb;
  in.parser.command.Verb = 0;
  ActionScan(in);
  in.parser.command.Verb = verb;
}

}  // namespace yarn
