#pragma once
// Choosing the game: the one named, the demo adventure that is installed with
// the program (or built beside it), or the starting directory's; and where to
// look for a game when the starting directory holds none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/services.h"

namespace yarn {

// The demo adventure's directory for a program whose executable is in
// `executableDirectory`: the installed one (in the data directory of the same
// prefix, seen from yarnspin's directory or from the front-end programs'),
// else the one a build tree puts beside the executable.
std::optional<std::string> FindDemo(FileSystem& files, std::string_view executableDirectory);

// Where the demo's games are saved: $XDG_DATA_HOME/yarnspin/saves/demo, or
// ~/.local/share/yarnspin/saves/demo; empty when neither variable is set.
std::string DemoSaveDirectory();

// Finds the game to play and changes into its directory: the game `named` on
// the command line (a directory or a database file), the demo with `demo`, or
// else the current directory's. `databaseFile` is set to the database named
// (left empty for the directory's own). False, with the text saying why (one
// line or more, without the program's name before the first), when there is
// no game to play.
bool EnterGame(const std::string& named, bool demo, FileSystem& files, std::string& databaseFile,
               std::string& refusal);

// A game on the shelf: its name (its directory's) and its directory.
struct ShelfGame {
  std::string name;
  std::string directory;
};

// The games that can be found: the current directory when it holds one, then
// every directory holding a database under the installed games (beside the
// demo, seen from `executableDirectory`) and under the player's own games
// directory; each directory once, in that order, by name within each place.
std::vector<ShelfGame> FindShelf(FileSystem& files, std::string_view executableDirectory);

// Offers the games of `shelf` on the screen, numbered, and reads the
// player's choice: the chosen game's directory, or nothing when the player
// chose none (an empty line, or the end of input).
std::optional<std::string> AskShelf(Screen& screen, Keyboard& keyboard, const std::vector<ShelfGame>& shelf);

// The shelf as --list prints it: one game a line, its name and its directory.
std::string ShelfListing(const std::vector<ShelfGame>& shelf);

// The lines that tell a player who named no game how to name one, and the
// demo when there is one.
std::string NoGameHint(const std::optional<std::string>& demo);

}  // namespace yarn
