#pragma once
// The Interpreter owns everything a run of the program keeps: what a turn may
// change (its TurnState: the world's state, the parser state, the scan state,
// the pictures, the random generator), the settings of the run, the world's
// tables and the platform services it was given. Subsystems are free functions that take it
// (or the parts they need) by reference, so a test builds a fresh one.
#include <string>

#include "core/decode_memo.h"
#include "core/turn_state.h"
#include "core/undo.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/video_layout.h"
#include "world/source_map.h"
#include "world/world.h"

namespace yarn {

inline constexpr int kProgramVersion = 210;

// Settings of the run, set by the start-up dialogue and kept until the program ends.
struct Settings {
  bool DevelopmentMode = false;
  int ScreenColumns = kTextColumns;
  bool GraphicsMode = false;
  int DebugLevel = 0;
  int16_t AdventureNumber = 99;
  std::string PictureDirectory;
  std::string DatabaseDirectory;
};

// Choices made on the command line before the program starts.
struct RunOptions {
  // When set, this database file is loaded wherever the loader would open the
  // first file matching its pattern (play again reloads it too).
  std::string DatabaseFile;
  // When not 0, the answer (40, 80 or -1) to the columns question, shown as
  // if typed.
  int16_t Columns = 0;
  // Where the save areas are kept; empty for the current directory (the
  // game's own).
  std::string SaveDirectory;
  // The text window scrolls up a row where it would wait for a key and clear
  // (the earlier text stays readable in the front-end's scrollback).
  bool ScrollText = false;
};

struct Platform {
  Screen& screen;
  Keyboard& keyboard;
  Sound& sound;
  Timer& timer;
  Printer& printer;
  FileSystem& files;
};

// What a turn may change is the TurnState the Interpreter is built on (see
// core/turn_state.h); the members below stay out of undo.
struct Interpreter : TurnState {
  Interpreter(Platform platform, RunOptions options = {});
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  TurnState& turn() { return *this; }
  const TurnState& turn() const { return *this; }

  RunOptions options;
  Settings settings;
  // The tables of the loaded database, and the world's rules over them and
  // over worldState.
  World world{worldState};
  // Worked out from the tables after each load (they do not change in play).
  EntryIndex entryIndex;
  SubstitutionPlan substitutionPlan;
  VocabularyIndex vocabularyIndex;
  UndoHistory undo;
  // Picture decodes kept to be copied when the same picture is drawn again.
  DecodeMemo decodeMemo;
  // A turn has run since the last save or restore (or the start): ending the
  // program now loses play, so an interactive front-end asks first. Undo
  // sets it: an undone line was still played, and the state it puts back
  // is unsaved, even where the undone line was a save or a restore.
  bool PlayedSinceSave = false;
  // PlayedSinceSave as it was before the line being run: a line that only
  // ends the game (QUIT) right after a save loses nothing.
  bool PlayedBeforeLine = false;

  // The text that PrintMessage prints next: scratch, refilled before each use.
  std::string MessageOut;
  // The printer's copy of the screen: the player's choice, not the game's.
  bool PrinterEcho = false;
  // Set by a load, never by a turn.
  std::string SaveFileName = "SAVEGX.DAT";
  // The save area's file as opened: SaveFileName, in the save directory when
  // the run has one.
  std::string SavePath;
  std::string CarryLimitText;
  std::string TooManyElementsText;
  // Name of the database file that was loaded, for error messages.
  std::string DatabaseName;
  std::string FatalMessage;
  // The source map beside the database, when there is one: fatal errors and
  // the debug trace name the source line of an entry with it. A load keeps
  // the map's text and the database's bytes; the map is made from them when
  // first needed (most runs never need it), by SourceLines, which is const
  // as reading the map changes nothing that can be seen.
  mutable SourceMap sourceMap;
  mutable std::string SourceMapText;
  mutable std::string DatabaseBytes;
  mutable bool SourceMapPending = false;
  const SourceMap& SourceLines() const;
  // Whole-file scratch for picture files and saved games, reused so that play
  // does not allocate.
  std::string FileText;

  Screen& screen;
  Keyboard& keyboard;
  Sound& sound;
  Timer& timer;
  Printer& printer;
  FileSystem& files;

  // Where the program's notices go (nullptr: nowhere); the last one is kept
  // in LastNotice either way.
  Notices* notices = nullptr;
  std::string LastNotice;
  void Notify(std::string_view text) {
    LastNotice.assign(text);
    if (notices != nullptr) notices->Notice(text);
  }

  // The interactive front-end's notice rows, questions and title (nullptr in
  // plain play and in tests).
  Panel* panel = nullptr;
  // The transcript's switch for !SCRIPT (nullptr: there is none to switch).
  TranscriptSwitch* transcripts = nullptr;
  void Hint(std::string_view text) {
    if (panel != nullptr) panel->Hint(text);
  }

  // Shorthands for the world's state.
  int16_t& Var(int index) { return world.Var(index); }
  int16_t& Flag(int index) { return world.Flag(index); }
  // Whether the game shows pictures (its flag 35; the graphics mode sets it
  // at every load).
  bool PicturesOn() const { return world.state.Flags[FLAG_PICTURES_ON] != 0; }
  AnalysedCommand& Command() { return parser.command; }
};

}  // namespace yarn
