// The running executable's directory, read from the kernel's link to it, and
// the player's games directory from the XDG environment.
#include "platform/program_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace yarn {

std::string ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return {};
  return self.parent_path().string();
}

std::string UserGamesDirectory() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/yarnspin/games";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.local/share/yarnspin/games";
  return {};
}

}  // namespace yarn
