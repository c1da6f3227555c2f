// Pre-processing of a newly typed line: the few commands the interpreter
// handles itself (a comment, the picture switch, the printer switches, and
// the player's undo, help and restore), then preparing and splitting the
// line, the puppet reply and the rule that a command may not begin with a
// word of the WITH kind. Whatever is handled or refused here sets
// CommandRejected, and the turn loop simply prompts again.
#include <array>
#include <string_view>

#include "core/interpreter.h"
#include "parser/meta_commands.h"
#include "parser/meta_help.h"
#include "parser/parser.h"
#include "parser/word_lists.h"
#include "pictures/pictures.h"
#include "save/save.h"
#include "text/output.h"
#include "text/room.h"

namespace yarn {

namespace {

constexpr int kPrinterWidth = 132;

// Whether a word is one of kUseWords; most words are told apart from them
// by their first character.
constexpr std::array<bool, 256> MakeUseWordStarts() {
  std::array<bool, 256> starts{};
  for (size_t p = 0; p + 1 < kUseWords.size(); ++p)
    if (kUseWords[p] == ',') starts[static_cast<unsigned char>(kUseWords[p + 1])] = true;
  return starts;
}
constexpr std::array<bool, 256> kUseWordStarts = MakeUseWordStarts();

bool IsUseWord(std::string_view word) {
  return !word.empty() && kUseWordStarts[static_cast<unsigned char>(word.front())] &&
         ListHasWord(kUseWords, word);
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The player's commands and, where the front-end has keys of its own, its
// keys: one line each, through the game's text window and its paging.
void ShowHelp(Interpreter& in) {
  if (in.screen.Column() != 1) EndLine(in);
  Print(in, "Commands:");
  EndLine(in);
  std::string& out = in.MessageOut;
  for (const MetaCommandHelp& row : kMetaCommandHelp) {
    out.assign(row.typed);
    out += ": ";
    out += row.does;
    PrintMessage(in);
    EndLine(in);
  }
  if (in.panel == nullptr) return;
  std::string_view keys = in.panel->KeyHelp();
  if (keys.empty()) return;
  Print(in, "Keys:");
  EndLine(in);
  while (!keys.empty()) {
    const size_t end = keys.find('\n');
    out.assign(keys.substr(0, end));
    PrintMessage(in);
    EndLine(in);
    keys.remove_prefix(end == std::string_view::npos ? keys.size() : end + 1);
  }
}

// Restores an area the player chooses and describes the room; the state
// before it becomes an undo step, so that undo takes the restore back.
void RestoreDuringPlay(Interpreter& in) {
  if (in.screen.Column() != 1) EndLine(in);
  if (!RestoreChosenArea(in)) return;
  in.undo.Commit();
  DescribeRoom(in);
}

// Turns the transcript on or off (on when `on`, else off; toggled when
// `toggle`) and says what became of it.
void SwitchTranscript(Interpreter& in, bool toggle, bool on) {
  if (in.screen.Column() != 1) EndLine(in);
  if (in.transcripts == nullptr) {
    Print(in, "There is no transcript to switch here.");
  } else {
    if (toggle) on = !in.transcripts->On();
    in.MessageOut = on ? in.transcripts->TurnOn() : in.transcripts->TurnOff();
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
        in.Hint("Pictures on (Z turns them off).");
      } else {
        in.Hint("Pictures off (Z shows them again).");
      }
      break;
    }
    case MetaCommand::Undo:
      UndoLastLine(in);
      break;
    case MetaCommand::Help:
      ShowHelp(in);
      break;
    case MetaCommand::Restore:
      RestoreDuringPlay(in);
      break;
    case MetaCommand::Script:
    case MetaCommand::ScriptOn:
    case MetaCommand::ScriptOff:
      SwitchTranscript(in, command == MetaCommand::Script, command == MetaCommand::ScriptOn);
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

bool AsksUndo(const Interpreter& in, std::string_view typed) {
  if (typed == kUndoCommand) return true;
  // Most lines are told apart by their first character.
  if (typed.empty() || (typed.front() != kUndoWord.front() && typed.front() != ' ')) return false;
  return TrimBlanks(typed) == kUndoWord && !VocabularyHasWord(in, kUndoWord);
}

bool UndoLastLine(Interpreter& in) {
  std::string& undone = in.MessageOut;
  const bool done = in.undo.Undo(in, undone);
  if (!done) {
    Print(in, "Nothing to undo.");
  } else {
    // The state put back is one no save holds, also where the undone line
    // was a save or a restore: ending now loses play.
    in.PlayedSinceSave = true;
    if (in.screen.Column() != 1) EndLine(in);
    undone.insert(0, "Undone: ");
    PrintMessage(in);
  }
  EndLine(in);
  return done;
}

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
  // UNDO alone is undo too, where the game has no word UNDO of its own.
  if (meta == nullptr && AsksUndo(in, typed)) meta = FindMetaCommand(kUndoCommand);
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
  if (parser.LastWord >= 0 && IsUseWord(WordText(parser, 0))) {
    Print(in, "-USE- May NOT be the first word of your command!");
    parser.CommandRejected = true;
  }
  if (in.settings.DebugLevel != 0) DumpWords(in);
}

}  // namespace yarn
