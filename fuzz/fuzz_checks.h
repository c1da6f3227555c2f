#pragma once
// What the fuzz targets share: stopping with a message the replay shows, and
// comparing two worlds' tables.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "world/world.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

inline bool SameTables(const yarn::World& a, const yarn::World& b) {
  return a.db == b.db && a.state.ItemLocation == b.state.ItemLocation &&
         a.state.ItemFlags == b.state.ItemFlags && a.state.RoomTable == b.state.RoomTable;
}

}  // namespace fuzz
