// The home directory from /etc/passwd: the local accounts only. A statically
// linked program must not use the C library's account lookup, which loads
// the name-service modules of the system's own C library at run time.
#include "frontends/account_home.h"
#include "frontends/passwd_file.h"

namespace yarn {

std::string AccountHome(const std::string& user) {
  return HomeInPasswdFile("/etc/passwd", user);
}

}  // namespace yarn
