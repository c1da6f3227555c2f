// yarnkit install: copies a game's directory onto the player's shelf. Only
// the game's own files go: its database (YRNnnX.DAT), the pictures (.PAK)
// and a source map beside the database; saved games and anything else stay.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/program_path.h"
#include "yarnkit/commands/commands.h"

namespace yarnkit {
namespace fs = std::filesystem;
namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A database name: YRN, two digits, a letter, .DAT (in any case).
bool IsDatabase(const std::string& upper) {
  return upper.size() == 10 && upper.starts_with("YRN") && upper.ends_with(".DAT");
}

bool IsGameFile(const std::string& name) {
  const std::string upper = Upper(name);
  return IsDatabase(upper) || upper.ends_with(".PAK") || upper.ends_with(".MAP");
}

int InstallGame(const std::string& gameDir) {
  std::error_code error;
  const fs::path source = fs::canonical(gameDir, error);
  if (error || !fs::is_directory(source, error)) return Fail(gameDir + ": not a game directory");
  std::vector<fs::path> files;
  bool database = false;
  for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || !IsGameFile(it->path().filename().string())) continue;
    database = database || IsDatabase(Upper(it->path().filename().string()));
    files.push_back(it->path());
  }
  if (error) return Fail(gameDir + ": " + error.message());
  if (!database) return Fail(gameDir + ": no adventure database (YRNnnX.DAT) in this directory");
  const std::string shelf = yarn::UserGamesDirectory();
  if (shelf.empty()) return Fail("neither XDG_DATA_HOME nor HOME is set, so there is no shelf");
  const fs::path target = fs::path(shelf) / source.filename();
  if (fs::equivalent(source, target, error)) return Fail(gameDir + ": is on the shelf already");
  fs::create_directories(target, error);
  if (error) return Fail("cannot make " + target.string() + ": " + error.message());
  // A game installed again replaces its files; the player's saves stay.
  for (const fs::path& file : files) {
    fs::copy_file(file, target / file.filename(), fs::copy_options::overwrite_existing, error);
    if (error) return Fail("cannot copy " + file.filename().string() + ": " + error.message());
  }
  return Output("installed " + source.filename().string() + " in " + target.string() + "\n");
}

}  // namespace

Run DeclareInstall(CLI::App& command) {
  auto gameDir = std::make_shared<std::string>();
  command.add_option("game", *gameDir, "the game directory (its database and pictures)")->required();
  return [gameDir] { return InstallGame(*gameDir); };
}

}  // namespace yarnkit
