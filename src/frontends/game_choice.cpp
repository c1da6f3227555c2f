// The demo adventure's place relative to the program, and the hint for a start
// with no game in sight.
#include "frontends/game_choice.h"

#include <cstdlib>
#include <filesystem>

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

std::string DemoSaveDirectory() {
  // The data directory as the XDG base directories have it: only an absolute
  // $XDG_DATA_HOME counts.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/yarnspin/saves/demo";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.local/share/yarnspin/saves/demo";
  return {};
}

std::string NoGameHint(const std::optional<std::string>& demo) {
  std::string hint = "yarnspin: name a game directory or a database file (yarnspin GAME)";
  if (demo) hint += ",\nor play the demo adventure, The Dawn Wheel: yarnspin --demo (it is in " + *demo + ")";
  return hint + "\n";
}

}  // namespace yarn
