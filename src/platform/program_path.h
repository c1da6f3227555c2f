#pragma once
// Where the running program's own file lives, so that files installed beside
// it (the demo adventure) can be found from any prefix; and where the
// player's own games are kept.
#include <string>

namespace yarn {

// The directory holding the running executable; empty when it cannot be told.
std::string ExecutableDirectory();

// The player's own games, where `yarnkit install` puts them and the shelf
// finds them: $XDG_DATA_HOME/yarnspin/games (only an absolute one counts), or
// ~/.local/share/yarnspin/games; empty when neither variable is set.
std::string UserGamesDirectory();

}  // namespace yarn
