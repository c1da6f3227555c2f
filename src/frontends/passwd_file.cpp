// A file in the form of /etc/passwd, read line by line with fgetpwent_r,
// which skips lines it cannot read as an account.
#include "frontends/passwd_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace yarn {

std::string HomeInPasswdFile(const std::string& path, const std::string& user) {
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) return {};
  const uid_t self = getuid();
  std::vector<char> buffer(4096);
  constexpr size_t kLongestLine = size_t{1} << 20;
  std::string home;
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = fgetpwent_r(file, &entry, buffer.data(), buffer.size(), &found);
    // A line longer than the buffer is read again, from its start, into a
    // larger one.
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
