#pragma once

namespace yarn {
struct Interpreter;

// Finds the database by its file-name pattern in the database directory,
// resets and fills the world, shows the loading lines, changes to the picture
// directory and sets the start state and the reset state of the other
// subsystems. A failure is a fatal error.
void LoadAdventure(Interpreter& in);
}  // namespace yarn
