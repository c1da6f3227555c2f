// Finds the program of a front-end that is built on its own and starts it in
// place of this process.
#include "frontends/launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

// Set by the build: the front-end directory relative to the directory of the
// installed yarnspin, and its absolute path under the installation prefix.
#ifndef YARN_FRONTEND_RELATIVE_DIR
#define YARN_FRONTEND_RELATIVE_DIR "../libexec/yarnspin"
#endif
#ifndef YARN_FRONTEND_INSTALL_DIR
#define YARN_FRONTEND_INSTALL_DIR "/usr/local/libexec/yarnspin"
#endif

namespace yarn {
namespace {

bool IsProgram(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

// The directory of the running program, "" when /proc does not say.
std::string OwnDirectory() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  const std::string path(buffer, static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

}  // namespace

std::string FindFrontEndProgram(std::string_view name) {
  const std::string file = "yarnspin-" + std::string(name);
  if (const char* dir = std::getenv(kFrontEndDirVariable); dir != nullptr && *dir != '\0') {
    const std::string path = std::string(dir) + "/" + file;
    return IsProgram(path) ? path : std::string{};
  }
  const std::string own = OwnDirectory();
  if (!own.empty()) {
    for (const std::string& path : {own + file, own + YARN_FRONTEND_RELATIVE_DIR "/" + file})
      if (IsProgram(path)) return path;
  }
  const std::string installed = YARN_FRONTEND_INSTALL_DIR "/" + file;
  return IsProgram(installed) ? installed : std::string{};
}

void ExecFrontEndProgram(const std::string& program, char** argv) {
  std::cout.flush();
  execv(program.c_str(), argv);
  std::cerr << "yarnspin: cannot start " << program << ": " << std::strerror(errno) << '\n';
}

}  // namespace yarn
