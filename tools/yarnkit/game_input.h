#pragma once
// The game the reading tools (map, xref) look at: a source compiled in
// memory, or a database with the source map beside it for names and lines.
#include <string>

#include "world/source_map.h"
#include "world/world.h"

namespace yarnkit {

// A path ending in .yarn is compiled (false with its first error); any other
// is a database, read with the source map beside it when that map fits.
bool LoadGame(const std::string& path, yarn::World& world, yarn::SourceMap& map, std::string& error);

}  // namespace yarnkit
