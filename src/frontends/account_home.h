#pragma once
// The home directory an account names, for a leading ~ or ~NAME in an
// option's value. Two ways of looking it up, one linked into each program
// (src/frontends/CMakeLists.txt): through the C library's account lookup
// (account_home_nss.cpp), which may load the system's name-service modules,
// or by reading /etc/passwd and asking getent for the accounts it does not
// hold (account_home_passwd.cpp), for the statically linked yarnspin, which
// cannot load shared modules.
#include <string>

namespace yarn {

// The home directory of the account `user` ("" for the one running the
// program), or "" when it is not found or names none.
std::string AccountHome(const std::string& user);

}  // namespace yarn
