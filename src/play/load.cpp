// Loading an adventure: finding its database, the two loading lines around
// the parse, and the reset of every subsystem for a new game.
#include "play/load.h"

#include <string>

#include "core/interpreter.h"
#include "core/transfer.h"
#include "engine/scan.h"
#include "parser/parser.h"
#include "text/output.h"
#include "util/int16.h"
#include "world/loader.h"
#include "world/source_map.h"

namespace yarn {

void LoadAdventure(Interpreter& in) {
  const std::string pattern = DatabasePattern(in.settings.AdventureNumber);
  in.files.ChangeDirectory(in.settings.DatabaseDirectory);
  in.SaveFileName = "SAVEGX.DAT";
  if (!in.options.DatabaseFile.empty()) {
    in.DatabaseName = in.options.DatabaseFile;
  } else if (auto found = in.files.FindFirst(pattern)) {
    in.DatabaseName = *found;
  } else {
    // A matching name that is no file (a directory, a pipe) is named.
    std::string message = "No database file matches " + pattern;
    if (!in.files.Problem().empty()) (message += ": ") += in.files.Problem();
    FatalError(message);
  }
  if (!in.files.ReadFile(in.DatabaseName, in.FileText)) {
    const std::string_view problem = in.files.Problem();
    FatalError(problem.empty() ? "Cannot read the database file " + in.DatabaseName
                               : "Cannot read the database file " + std::string(problem));
  }

  in.CarryLimitText = "I've too much to carry. Try -TAKE INVENTORY-";
  in.TooManyElementsText =
      "Your sentence has too many elements for me to understand. Please try to simplify it.";
  in.world.ResetForLoad(in.settings.GraphicsMode);

  DatabaseParser parser(in.FileText, in.world);
  if (!parser.ReadHeader()) FatalError(in.DatabaseName + ": " + parser.Error().Text());

  std::string line = "Database version:";
  AppendVersionText(line, in.world.db.header.DatabaseVersion);
  line += "now loading!";
  WriteScreenLine(in, line);

  in.entryIndex.built = false;
  in.substitutionPlan.built = false;
  in.vocabularyIndex.built = false;
  if (!parser.ReadTables()) FatalError(in.DatabaseName + ": " + parser.Error().Text());
  // The tables stay as loaded until the next load: what the scan and the
  // parser need of them is worked out once.
  IndexActionTable(in);
  PlanSubstitutions(in);
  IndexVocabulary(in);

  WriteScreenLine(in, in.world.TextBytesFreeLine());

  // The map's text is read now, while the database's directory is current,
  // and kept with the database's bytes (the scratch text gives them up); it
  // is made into a map only when something first names a source line.
  in.sourceMap = SourceMap{};
  in.SourceMapPending = in.files.ReadFile(SourceMapName(in.DatabaseName), in.SourceMapText);
  if (in.SourceMapPending) {
    in.DatabaseBytes.swap(in.FileText);
  } else {
    in.SourceMapText.clear();
  }

  in.files.ChangeDirectory(in.settings.PictureDirectory);

  in.world.ApplyStartState();
  in.scan.FirstCommandEntryKnown = false;
  in.scan.FirstCommandEntry = LoopSlot{};
  in.parser.PendingCommandStart = 0;
  in.PrinterEcho = false;
  in.pictures.PictureCacheFill = 0;
  in.pictures.PictureCacheCount = 0;
}

}  // namespace yarn
