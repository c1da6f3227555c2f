// Finds the program of a front-end that is built on its own and starts it in
// place of this process.
#include "frontends/launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/file_io.h"
#include "platform/program_path.h"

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

// Set in the environment of a front-end program that yarnspin started.
constexpr const char* kHandOverVariable = "YARNSPIN_HANDED_OVER";

bool IsProgram(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindFrontEndProgram(std::string_view name) {
  const std::string file = "yarnspin-" + std::string(name);
  if (const char* dir = std::getenv(kFrontEndDirVariable); dir != nullptr && *dir != '\0') {
    const std::string path = std::string(dir) + "/" + file;
    return IsProgram(path) ? path : std::string{};
  }
  if (const std::string dir = ExecutableDirectory(); !dir.empty()) {
    const std::string own = dir + "/";
    for (const std::string& path : {own + file, own + YARN_FRONTEND_RELATIVE_DIR "/" + file})
      if (IsProgram(path)) return path;
  }
  const std::string installed = YARN_FRONTEND_INSTALL_DIR "/" + file;
  return IsProgram(installed) ? installed : std::string{};
}

bool IsThisProgram(const std::string& program) {
  return SameFile(program, "/proc/self/exe");
}

void ExecFrontEndProgram(const std::string& program, char** argv) {
  std::cout.flush();
  setenv(kHandOverVariable, program.c_str(), 1);
  execv(program.c_str(), argv);
  const int error = errno;
  unsetenv(kHandOverVariable);
  std::cerr << "yarnspin: cannot start " << program << ": " << std::strerror(error) << '\n';
}

bool TakeHandOverMark() {
  const bool marked = std::getenv(kHandOverVariable) != nullptr;
  unsetenv(kHandOverVariable);
  return marked;
}

}  // namespace yarn
