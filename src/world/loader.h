#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "world/world.h"

namespace yarn {

// Why a database text was refused, and where: the record ("header", "items",
// ...), the entry and the field within it when there are such, and the line.
struct DatabaseError {
  std::string record;
  int entry = -1;  // -1: the record has no entries (the header)
  int field = 0;   // counts from 1 in a record of several fields; 0: none
  int line = 0;
  std::string reason;

  // The one-line message: "items, entry 3, field 2, line 14: malformed number".
  std::string Text() const;
};

// Reads a whole database text into `world` (tables, not the start state).
// Returns false with `error` set when the text is malformed or exceeds a
// capacity.
bool ParseDatabase(std::string_view text, World& world, DatabaseError& error);

class RecordReader;

// The same in two steps, so that the caller can report between the header and
// the tables. The constructor empties every table; each step returns false
// with Error() saying why.
class DatabaseParser {
 public:
  DatabaseParser(std::string_view text, World& world);
  ~DatabaseParser();
  DatabaseParser(const DatabaseParser&) = delete;
  DatabaseParser& operator=(const DatabaseParser&) = delete;

  bool ReadHeader();
  bool ReadTables();
  const DatabaseError& Error() const { return error_; }

 private:
  World& world_;
  DatabaseError error_;
  std::unique_ptr<RecordReader> reader_;
};

// The file-name pattern of an adventure's database: "YRN", two digits of the
// adventure number ("??" for 99), "?.DAT".
std::string DatabasePattern(int16_t adventure);
// The version times 100 as the loading line shows it: 210 gives " 2.1 ".
void AppendVersionText(std::string& out, int16_t version);
}  // namespace yarn
