#pragma once
#include <string>
#include <string_view>

#include "world/world.h"

namespace yarn {
struct Interpreter;

// Reads a whole database text into `world` (tables, not the start state).
// Returns false with a one-line message naming the record, the entry and the
// line when the text is malformed or exceeds a capacity.
bool ParseDatabase(std::string_view text, World& world, std::string& error);

// Finds the database by its file-name pattern, resets and fills the world,
// shows the loading lines and sets the start state and the reset state of the
// other subsystems. A failure is a fatal error.
void LoadAdventure(Interpreter& in);
}  // namespace yarn
