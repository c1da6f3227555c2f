#pragma once
namespace yarn {
struct Interpreter;
// Saves the game to an area chosen by the player (area A for "LARK" databases).
void SaveGame(Interpreter& in);
// Offers to restore an old saved game.
void RestoreDialogue(Interpreter& in);
}  // namespace yarn
