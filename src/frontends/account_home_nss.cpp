// The home directory from the C library's account lookup (getpwnam_r,
// getpwuid_r): every account the system knows, local or from a directory
// service.
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "frontends/account_home.h"

namespace yarn {

std::string AccountHome(const std::string& user) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  const int error = user.empty() ? getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)
                                 : getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found);
  if (error != 0 || found == nullptr || found->pw_dir == nullptr) return {};
  return found->pw_dir;
}

}  // namespace yarn
