#pragma once
// A readable listing of a whole database: the header, the vocabulary with
// entry numbers, rooms, messages, items, overlays, substitutions and the
// action table entry by entry, every number shown with what it stands for.
#include <string>

#include "world/source_map.h"
#include "world/world.h"

namespace yarnkit {

std::string DumpDatabase(const yarn::World& world, const yarn::SourceMap& map = {});

}  // namespace yarnkit
