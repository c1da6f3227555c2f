// The home directory from /etc/passwd, read line by line (fgetpwent_r): the
// local accounts only. A statically linked program must not use the C
// library's account lookup, which loads the name-service modules of the
// system's own C library at run time.
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "frontends/account_home.h"

namespace yarn {

std::string AccountHome(const std::string& user) {
  std::FILE* file = std::fopen("/etc/passwd", "re");
  if (file == nullptr) return {};
  const uid_t self = getuid();
  std::vector<char> buffer(4096);
  constexpr size_t kLongestLine = size_t{1} << 20;
  std::string home;
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = fgetpwent_r(file, &entry, buffer.data(), buffer.size(), &found);
    // A line longer than the buffer is read again into a larger one (the
    // read goes back to its start).
    if (error == ERANGE && buffer.size() < kLongestLine) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr) break;
    if (user.empty() ? found->pw_uid == self : user == found->pw_name) {
      if (found->pw_dir != nullptr) home = found->pw_dir;
      break;
    }
  }
  std::fclose(file);
  return home;
}

}  // namespace yarn
