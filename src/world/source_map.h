#pragma once
// The map that yarnkit compile writes beside a database (YRN01A.DAT gives
// YRN01A.MAP): where each action-table entry stands in the source, and the
// source's names of rooms, items, messages, flags and variables. The
// interpreter names source lines with it; the kit's tools name numbers.
//
// A text file, one fact a line:
//   yarnkit source map 1
//   source demo.yarn
//   entry 12 340 57        entry 12 begins at element 340, on line 57
//   room 3 cellar          also item, message, flag, var
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace yarn {

struct SourceMap {
  struct EntryPlace {
    int entry = 0;
    int element = 0;
    int line = 0;
  };
  std::string source;
  // The size and hash of the database the map was written for
  // (DatabaseStamp); empty in a map that does not say.
  std::string database;
  std::vector<EntryPlace> entries;  // in table order
  std::map<int, std::string> rooms, items, messages, flags, vars;

  bool empty() const { return source.empty() && entries.empty(); }
  // The source line of the entry that holds `element`; 0 when unknown.
  int LineOfElement(int element) const;
  int LineOfEntry(int entry) const;
  // "demo.yarn:57", or "" when unknown.
  std::string Place(int line) const;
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
