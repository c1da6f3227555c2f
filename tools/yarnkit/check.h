#pragma once
// yarnkit check: a lint over a compiled game. It names rooms the player can
// never reach, items never taken or never named by an entry, flags and
// variables set but never tested or tested but never set, pictures the game
// shows that are missing, and how full each table is.
#include <string>
#include <vector>

#include "world/source_map.h"
#include "world/world.h"

namespace yarnkit {

struct CheckReport {
  std::vector<std::string> findings;  // each a line
  std::vector<std::string> usage;     // "rooms 12 of 103", ...
};

// `pictureDirs`: where the picture files (NAME.PAK, or NAME.png to be coded)
// are looked for; none: pictures are not checked.
CheckReport CheckGame(const yarn::World& world, const yarn::SourceMap& map,
                      const std::vector<std::string>& pictureDirs);

}  // namespace yarnkit
