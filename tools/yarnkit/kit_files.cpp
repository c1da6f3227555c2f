// Whole-file reads and writes for yarnkit, and a database file loaded through
// the interpreter's own parser.
#include "yarnkit/kit_files.h"

#include <fstream>
#include <sstream>

#include "world/loader.h"

namespace yarnkit {

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  return static_cast<bool>(out);
}

bool LoadDatabaseFile(const std::string& path, yarn::World& world, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = path + ": cannot read the file";
    return false;
  }
  yarn::DatabaseError why;
  if (!yarn::ParseDatabase(text, world, why)) {
    error = path + ": " + why.Text();
    return false;
  }
  return true;
}

}  // namespace yarnkit
