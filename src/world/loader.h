#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "world/world.h"

namespace yarn {
// Reads a whole database text into `world` (tables, not the start state).
// Returns false with a one-line message naming the record, the entry and the
// line when the text is malformed or exceeds a capacity.
bool ParseDatabase(std::string_view text, World& world, std::string& error);

class RecordReader;

// The same in two steps, so that the caller can report between the header and
// the tables. The constructor empties every table; each step returns false
// with Error() naming the record, the entry and the line.
class DatabaseParser {
 public:
  DatabaseParser(std::string_view text, World& world);
  ~DatabaseParser();
  DatabaseParser(const DatabaseParser&) = delete;
  DatabaseParser& operator=(const DatabaseParser&) = delete;

  bool ReadHeader();
  bool ReadTables();
  const std::string& Error() const { return error_; }

 private:
  World& world_;
  std::string error_;
  std::unique_ptr<RecordReader> reader_;
};

// The file-name pattern of an adventure's database: "YRN", two digits of the
// adventure number ("??" for 99), "?.DAT".
std::string DatabasePattern(int16_t adventure);
// The version times 100 as the loading line shows it: 210 gives " 2.1 ".
void AppendVersionText(std::string& out, int16_t version);
}  // namespace yarn
