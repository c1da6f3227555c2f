#pragma once
// The map that yarnkit compile writes beside a database (YRN01A.DAT gives
// YRN01A.MAP): where each action-table entry stands in the source, and the
// source's names of rooms, items, messages, flags and variables. The
// interpreter names source lines with it; the kit's tools name numbers.
//
// A text file, one fact a line:
//   yarnkit source map 2
//   source demo.yarn       the main file, file 0
//   file 1 rooms.yarn      a file the source includes
//   entry 12 340 57        entry 12 begins at element 340, on line 57 of the main file
//   entry 13 351 4 1       entry 13 on line 4 of file 1
//   room 3 cellar          also item, message, flag, var
// A game of one file is written as version 1, without files and file
// numbers: its map reads as before in every version of the reader.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace yarn {

// A line of one of a game's files: file 0 is the main source, 1 on the files
// it includes. Line 0 is unknown.
struct SourcePlace {
  int file = 0;
  int line = 0;
};

struct SourceMap {
  struct EntryPlace {
    int entry = 0;
    int element = 0;
    int line = 0;
    int file = 0;
  };
  std::string source;
  // The included files, as the map names them: file 1 is includes[0].
  std::vector<std::string> includes;
  // The size and hash of the database the map was written for
  // (DatabaseStamp); empty in a map that does not say.
  std::string database;
  std::vector<EntryPlace> entries;  // in table order
  std::map<int, std::string> rooms, items, messages, flags, vars;

  bool empty() const { return source.empty() && entries.empty(); }
  // The source line of the entry that holds `element`; line 0 when unknown.
  SourcePlace PlaceOfElement(int element) const;
  SourcePlace PlaceOfEntry(int entry) const;
  // The line alone, in whichever file it is.
  int LineOfElement(int element) const { return PlaceOfElement(element).line; }
  int LineOfEntry(int entry) const { return PlaceOfEntry(entry).line; }
  // The name of a file by its number; "" when the map has none.
  const std::string& FileName(int file) const;
  // "demo.yarn:57" or "rooms.yarn:4", or "" when unknown.
  std::string Place(SourcePlace place) const;
};

// "SIZE HASH" of a database file's bytes: a map that names another stamp was
// written for another build of the game, and its lines would be wrong.
std::string DatabaseStamp(std::string_view bytes);
// True when the map may be used with the database of these bytes: it names
// that database, or none.
bool SourceMapFits(const SourceMap& map, std::string_view databaseBytes);

// The map's file name for a database's: the extension becomes .MAP.
std::string SourceMapName(std::string_view databaseName);
std::string WriteSourceMap(const SourceMap& map);
// False when the text is not a source map; lines it does not know are passed over.
bool ParseSourceMap(std::string_view text, SourceMap& map);

}  // namespace yarn
