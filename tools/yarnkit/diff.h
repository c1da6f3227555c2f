#pragma once
// Compares two databases table by table and names every difference.
#include <string>
#include <vector>

#include "world/source_map.h"
#include "world/world.h"

namespace yarnkit {

// One line per difference; empty when every table and text is the same.
// By position: every table entry against the one of the same number.
std::vector<std::string> DiffDatabases(const yarn::World& a, const yarn::World& b);

// By name and entry, for authors: rooms, items and messages matched by the
// source maps' names (by number where there is none, unnamed messages by
// their texts), values shown by name, and the action tables' entries aligned
// on their text, so that a line added to the source is one difference.
std::vector<std::string> DiffGames(const yarn::World& a, const yarn::World& b, const yarn::SourceMap& mapA,
                                   const yarn::SourceMap& mapB);

}  // namespace yarnkit
