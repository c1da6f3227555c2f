// The start-up dialogue, asked once per run: the development marker, the
// banner, the columns question (which also decides pictures and debug
// tracing), in development mode the adventure number and the directories,
// then the screen mode and, with pictures, the title picture.
#include "play/startup.h"

#include <string>

#include "core/interpreter.h"
#include "pictures/pictures.h"
#include "platform/video_layout.h"
#include "text/input.h"
#include "text/output.h"
#include "util/int16.h"

namespace yarn {

namespace {

constexpr int kTitleMs = 2000;
constexpr std::string_view kAdventureTitles = "1 The Demo Adventure, 99 the first one found";

// "Print an empty line": end the row the cursor is on.
void EmptyLine(Interpreter& in) {
  in.screen.NewLine();
}

// A line written directly at the cursor, then a new row.
void PrintLine(Interpreter& in, std::string_view text) {
  in.screen.Write(text);
  in.screen.NewLine();
}

int16_t AskColumns(Interpreter& in) {
  const bool dev = in.settings.DevelopmentMode;
  for (;;) {
    EmptyLine(in);
    Print(in, " I) If using a monochrome monitor or no pictures are desired reply 80.");
    EmptyLine(in);
    EmptyLine(in);
    Print(in, "II) If using a color monitor and pictures are desired reply 40.");
    EmptyLine(in);
    if (dev) {
      EmptyLine(in);
      PrintLine(in, "Debug to skip opening commands reply -1");
    }
    EmptyLine(in);
    int16_t answer = 0;
    if (in.options.Columns != 0) {
      // Answered on the command line: the question and the answer look as if typed.
      in.screen.Write("How many columns(40/80)? ");
      EchoTypedLine(in.screen, std::to_string(in.options.Columns));
      answer = in.options.Columns;
    } else {
      answer = AskNumber(in, "How many columns(40/80)");
    }
    in.settings.DebugLevel = 0;
    // The debug answer is taken in every mode, hint shown or not.
    if (answer == -1) {
      answer = kTextColumns;
      in.settings.DebugLevel = 4;
    }
    if (answer == kGraphicsColumns || answer == kTextColumns) return answer;
  }
}

}  // namespace

void StartUp(Interpreter& in) {
  Settings& settings = in.settings;
  settings.DevelopmentMode = in.files.ReadFile(kDevelopmentMarkerFile, in.FileText);
  in.FileText.clear();

  in.screen.Clear();
  // Until the columns are chosen, text wraps at the width the screen has.
  settings.ScreenColumns = in.screen.Columns();
  EmptyLine(in);
  PrintLine(in, "           Yarnspin");
  PrintLine(in, "   Illustrated text adventures");
  std::string line = "YARNSPIN version:";
  AppendNumberText(line, kProgramVersion);
  PrintLine(in, line);
  EmptyLine(in);
  if (settings.DevelopmentMode) PrintLine(in, in.world.TextBytesFreeLine());

  const int16_t columns = AskColumns(in);
  settings.ScreenColumns = columns;
  settings.GraphicsMode = columns == kGraphicsColumns;
  in.screen.SetMode(columns);

  if (settings.DevelopmentMode) {
    EmptyLine(in);
    line = "Adventure number (";
    line += kAdventureTitles;
    line += ')';
    Print(in, line);
    EmptyLine(in);
    settings.AdventureNumber = AskNumber(in, "");
    EmptyLine(in);
  } else {
    settings.AdventureNumber = 99;
  }

  settings.PictureDirectory.clear();
  settings.DatabaseDirectory.clear();
  if (settings.DevelopmentMode && settings.GraphicsMode) {
    AskText(in, "What directory for pictures (i.e. \\LARKIN\\PAK)", settings.PictureDirectory);
    AskText(in, "What directory for database(i.e \\LARKIN)", settings.DatabaseDirectory);
  }

  if (settings.GraphicsMode) {
    in.files.ChangeDirectory(settings.PictureDirectory);
    // The graphics screen afresh (black, palette 1, cleared): the questions
    // since the columns were chosen must not stay above the title picture.
    in.screen.SetMode(columns);
    // So that the title picture counts as lit and shown.
    in.Flag(FLAG_DARK) = kFalse;
    in.Flag(FLAG_PICTURES_ON) = kTrue;
    in.screen.MoveTo(kWindowTop, 1);
    ShowScenePicture(in, 0);
    DrawPicture(in);
    // The title stays until a key is pressed or a moment has passed (at
    // once where no one is watching).
    in.keyboard.WaitKeyFor(kTitleMs);
  }
}

}  // namespace yarn
