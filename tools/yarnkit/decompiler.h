#pragma once
// Writes a loaded database as a source file that the compiler turns back into
// the same tables: every room, item, message and word entry with its number,
// the action table entry by entry, and raw elements where an entry is not in
// the form the compiler writes.
#include <string>
#include <string_view>

#include "world/source_map.h"
#include "world/world.h"

namespace yarnkit {

// With a source map (the one compile wrote beside the database), rooms,
// items, messages, flags and variables keep their source names.
std::string Decompile(const yarn::World& world, std::string_view databaseName,
                      const yarn::SourceMap& map = {});

}  // namespace yarnkit
