#pragma once
#include <string>

#include "world/world.h"

namespace yarn {
// Writes the world's tables as a database file that the loader reads back to
// the same tables (texts quoted where they need it, CR LF line ends).
std::string WriteDatabase(const World& world);
}  // namespace yarn
