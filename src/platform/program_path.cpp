// The running executable's directory, read from the kernel's link to it.
#include "platform/program_path.h"

#include <filesystem>
#include <system_error>

namespace yarn {

std::string ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return {};
  return self.parent_path().string();
}

}  // namespace yarn
