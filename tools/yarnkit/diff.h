#pragma once
// Compares two databases table by table and names every difference.
#include <string>
#include <vector>

#include "world/world.h"

namespace yarnkit {

// One line per difference; empty when every table and text is the same.
std::vector<std::string> DiffDatabases(const yarn::World& a, const yarn::World& b);

}  // namespace yarnkit
