#pragma once
// `yarnkit install GAME_DIR`: puts a game on the player's shelf, a copy of
// its directory (the database and the picture files) in the player's games
// directory, where `yarnspin` with no game named offers it.
#include <string>

namespace CLI {
class App;
}

namespace yarnkit {

// The `install` subcommand: its argument fills `gameDir`.
CLI::App* AddInstallCommand(CLI::App& app, std::string& gameDir);
// Runs it after parsing; the exit status.
int RunInstallCommand(const std::string& gameDir);

}  // namespace yarnkit
