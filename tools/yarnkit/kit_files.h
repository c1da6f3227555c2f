#pragma once
// Files for the authoring kit: whole files in and out, and a database file
// read through the interpreter's own loader.
#include <cstdint>
#include <string>
#include <vector>

#include "world/world.h"

namespace yarnkit {

bool ReadWholeFile(const std::string& path, std::string& out);
bool WriteWholeFile(const std::string& path, const std::string& data);
// Reads and parses a database; false with "PATH: message" in `error`.
bool LoadDatabaseFile(const std::string& path, yarn::World& world, std::string& error);

}  // namespace yarnkit
