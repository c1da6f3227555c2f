#pragma once
namespace yarn {
struct Interpreter;
// Saves the game to an area chosen by the player (area A for "LARK" databases).
void SaveGame(Interpreter& in);
// Offers to restore an old saved game.
void RestoreDialogue(Interpreter& in);
// Asks which area to restore (area A for "LARK" databases) and restores it;
// an answer that is no area restores nothing ("Not restored."). True when a
// game was restored.
bool RestoreChosenArea(Interpreter& in);
// Restores area `area` (A to D), or says "Save area not found!" and changes
// nothing; true when restored.
bool RestoreArea(Interpreter& in, char area);
}  // namespace yarn
