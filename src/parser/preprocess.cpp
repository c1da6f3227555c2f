// Pre-processing of a newly typed line: the few commands the interpreter
// handles itself (a comment, the picture switch, the printer switches), then
// preparing and splitting the line, the puppet reply and the rule that a
// command may not begin with a word of the WITH kind. Whatever is handled or
// refused here sets CommandRejected, and the turn loop simply prompts again.
#include <string_view>

#include "core/interpreter.h"
#include "parser/meta_commands.h"
#include "parser/parser.h"
#include "parser/word_lists.h"
#include "pictures/pictures.h"
#include "text/output.h"

namespace yarn {

namespace {

constexpr int kPrinterWidth = 132;

// Puts back the state before the last line that ran a turn and says so, on
// a line of its own, as a reply would be.
void UndoLastLine(Interpreter& in) {
  std::string& undone = in.MessageOut;
  if (!in.undo.Undo(in, undone)) {
    Print(in, "Nothing to undo.");
  } else {
    if (in.screen.Column() != 1) EndLine(in);
    undone.insert(0, "Undone: ");
    PrintMessage(in);
  }
  EndLine(in);
}

void RunMetaCommand(Interpreter& in, MetaCommand command) {
  switch (command) {
    case MetaCommand::PictureSwitch: {
      in.screen.Clear();
      int16_t& picturesOn = in.Flag(FLAG_PICTURES_ON);
      picturesOn = static_cast<int16_t>(~picturesOn);
      if (picturesOn != 0) {
        ShowRoomPicture(in);
        in.screen.MoveTo(kWindowTop, 1);
      }
      break;
    }
    case MetaCommand::Undo:
      UndoLastLine(in);
      break;
    case MetaCommand::PrinterOn:
      in.PrinterEcho = true;
      in.printer.SetWidth(kPrinterWidth);
      break;
    case MetaCommand::PrinterOff:
      in.PrinterEcho = false;
      break;
  }
}

}  // namespace

void PreprocessCommand(Interpreter& in) {
  ParserState& parser = in.parser;
  ClearWordTable(parser);

  // The meta commands are the typed line itself, before padding and
  // substitution, so the vocabulary can neither redefine nor produce them.
  const std::string_view typed = parser.CommandLine;
  if (!typed.empty() && typed[0] == '#') {
    parser.CommandRejected = true;
    return;
  }
  const MetaCommandInfo* meta = FindMetaCommand(typed);
  // The picture switch is a command of its own only in 40 columns.
  if (meta != nullptr && !(meta->command == MetaCommand::PictureSwitch && !in.settings.GraphicsMode)) {
    RunMetaCommand(in, meta->command);
    parser.CommandRejected = true;
    return;
  }

  PrepareCommandLine(in);
  // A typed "?" has been blanked; only a substitution can bring one here.
  if (parser.CommandLine.find('?') != std::string::npos) {
    Print(in, "I'm only your puppet! You must figure things out for yourself!");
    parser.CommandRejected = true;
    return;
  }
  // A line with too many words is refused, but still checked and listed.
  SplitWords(in);
  if (parser.LastWord >= 0 && ListHasWord(kUseWords, WordText(parser, 0))) {
    Print(in, "-USE- May NOT be the first word of your command!");
    parser.CommandRejected = true;
  }
  if (in.settings.DebugLevel != 0) DumpWords(in);
}

}  // namespace yarn
