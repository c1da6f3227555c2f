// The home directory from /etc/passwd, and for an account it does not hold
// (a directory service's, say) from getent, run as a program of its own. A
// statically linked program must not use the C library's account lookup,
// which loads the name-service modules of the system's own C library at run
// time; getent, linked with that library, may.
#include "frontends/account_home.h"
#include "frontends/passwd_file.h"

namespace yarn {

std::string AccountHome(const std::string& user) {
  return HomeOfAccount("/etc/passwd", "/usr/bin/getent", user);
}

}  // namespace yarn
