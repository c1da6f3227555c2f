// The demo adventure's place relative to the program, and the hint for a start
// with no game in sight.
#include "frontends/game_choice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_io.h"
#include "platform/linux_files.h"
#include "platform/program_path.h"
#include "play/startup.h"
#include "util/printable.h"
#include "world/loader.h"

// The demo's directory relative to the directory yarnspin is installed in, and
// relative to the directory of the front-end programs; the build sets both
// from the install layout.
#ifndef YARN_DEMO_FROM_BINDIR
#define YARN_DEMO_FROM_BINDIR "../share/yarnspin/games/demo"
#endif
#ifndef YARN_DEMO_FROM_FRONTEND_DIR
#define YARN_DEMO_FROM_FRONTEND_DIR "../../share/yarnspin/games/demo"
#endif

namespace yarn {

std::optional<std::string> FindDemo(FileSystem& files, std::string_view executableDirectory) {
  if (executableDirectory.empty()) return std::nullopt;
  const std::string base(executableDirectory);
  for (const std::string& candidate :
       {base + "/" + YARN_DEMO_FROM_BINDIR, base + "/" + YARN_DEMO_FROM_FRONTEND_DIR, base + "/games/demo"})
    if (files.FindFirst(candidate + "/" + DatabasePattern(99)))
      return std::filesystem::path(candidate).lexically_normal().string();
  return std::nullopt;
}

std::vector<ShelfGame> FindShelf(FileSystem& files, std::string_view executableDirectory) {
  namespace fs = std::filesystem;
  std::vector<ShelfGame> shelf;
  std::vector<std::string> seen;
  const auto add = [&](const fs::path& directory, std::string name) {
    std::error_code error;
    const fs::path canonical = fs::canonical(directory, error);
    if (error) return;
    if (std::find(seen.begin(), seen.end(), canonical.string()) != seen.end()) return;
    if (!files.FindFirst(canonical.string() + "/" + DatabasePattern(99))) return;
    seen.push_back(canonical.string());
    shelf.push_back({std::move(name), canonical.string()});
  };
  const auto addAllIn = [&](const fs::path& place) {
    std::error_code error;
    std::vector<fs::path> directories;
    for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error))
      if (it->is_directory(error)) directories.push_back(it->path());
    std::sort(directories.begin(), directories.end());
    for (const fs::path& directory : directories) add(directory, directory.filename().string());
  };
  // The current directory's game first: the one a player there most likely
  // means.
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (!error) add(current, current.filename().string() + " (this directory)");
  // The installed games are where the demo is installed (or built).
  if (!executableDirectory.empty()) {
    const std::string base(executableDirectory);
    for (const std::string& demo :
         {base + "/" + YARN_DEMO_FROM_BINDIR, base + "/" + YARN_DEMO_FROM_FRONTEND_DIR, base + "/games/demo"})
      addAllIn(fs::path(demo).lexically_normal().parent_path());
  }
  if (const std::string own = UserGamesDirectory(); !own.empty()) addAllIn(own);
  return shelf;
}

std::optional<std::string> AskShelf(Screen& screen, Keyboard& keyboard, const std::vector<ShelfGame>& shelf) {
  for (;;) {
    screen.Clear();
    screen.NewLine();
    screen.Write("           Yarnspin: the games on the shelf");
    screen.NewLine();
    screen.NewLine();
    // As many as the screen has rows for; the rest are played by name.
    const size_t shown = std::min<size_t>(shelf.size(), 18);
    for (size_t i = 0; i < shown; ++i) {
      std::string line = std::to_string(i + 1);
      line.resize(4, ' ');
      line += PrintableText(shelf[i].name).substr(0, 70);
      screen.Write(line);
      screen.NewLine();
    }
    screen.NewLine();
    screen.Write("Which game (1-" + std::to_string(shown) + ", Enter for none)? ");
    std::string answer;
    if (!keyboard.ReadLine(screen, answer)) return std::nullopt;
    const size_t first = answer.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    size_t number = 0;
    for (size_t i = first; i < answer.size() && answer[i] >= '0' && answer[i] <= '9' && number < 1000; ++i)
      number = number * 10 + static_cast<size_t>(answer[i] - '0');
    if (number >= 1 && number <= shown) return shelf[number - 1].directory;
  }
}

std::string ShelfListing(const std::vector<ShelfGame>& shelf) {
  std::string text;
  for (const ShelfGame& game : shelf) {
    text += PrintableText(game.name);
    text += '\t';
    text += PrintableText(game.directory);
    text += '\n';
  }
  return text;
}

std::string DemoSaveDirectory() {
  // The data directory as the XDG base directories have it: only an absolute
  // $XDG_DATA_HOME counts.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/yarnspin/saves/demo";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.local/share/yarnspin/saves/demo";
  return {};
}

namespace {

// A directory holds a game when a database is there, or the development
// marker (whose start-up asks where the database is).
bool HoldsGame(FileSystem& files) {
  return files.FindFirst(DatabasePattern(99)).has_value() ||
         files.FindFirst(kDevelopmentMarkerFile).has_value();
}

}  // namespace

bool EnterGame(const std::string& named, bool demo, FileSystem& files, std::string& databaseFile,
               std::string& refusal) {
  std::string game = named;
  if (demo) {
    if (!game.empty()) {
      refusal = "--demo plays the demo adventure; name no GAME with it";
      return false;
    }
    const std::optional<std::string> found = FindDemo(files, ExecutableDirectory());
    if (!found) {
      refusal = "the demo adventure is not installed beside this program";
      return false;
    }
    game = *found;
  }
  if (!game.empty()) {
    const auto location = LocateGame(game);
    std::error_code error;
    if (location) std::filesystem::current_path(location->directory, error);
    if (!location || error) {
      std::string problem;
      if (location)
        problem = "cannot enter the game directory: " + error.message();
      else if (!IsReadableKind(game, problem) && problem == "does not exist")
        problem = "no such game directory or database file";
      else
        problem += ", not a game directory or database file";
      refusal = PrintableText(game) + ": " + problem;
      return false;
    }
    databaseFile = location->databaseFile;
  }
  if (!databaseFile.empty() || HoldsGame(files)) return true;
  std::error_code error;
  const std::string directory = game.empty() ? std::filesystem::current_path(error).string() : game;
  refusal = PrintableText(directory) + ": no adventure database (YRNnnX.DAT) in this directory";
  // A database name that is no file (a directory, a pipe) is named.
  files.FindFirst("YRN???.DAT");
  if (!files.Problem().empty()) refusal += " (" + PrintableText(files.Problem()) + ")";
  // Started with no game at all: where to find one.
  if (game.empty()) {
    std::string hint = NoGameHint(FindDemo(files, ExecutableDirectory()));
    if (!hint.empty() && hint.back() == '\n') hint.pop_back();
    refusal += "\n" + hint;
  }
  return false;
}

std::string NoGameHint(const std::optional<std::string>& demo) {
  std::string hint = "yarnspin: name a game directory or a database file (yarnspin GAME)";
  if (demo) hint += ",\nor play the demo adventure, The Dawn Wheel: yarnspin --demo (it is in " + *demo + ")";
  return hint + "\n";
}

}  // namespace yarn
