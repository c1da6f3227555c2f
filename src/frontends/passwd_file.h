#pragma once
// Reading a home directory out of a file in the form of /etc/passwd.
#include <string>

namespace yarn {

// The home directory of the account `user` in the file at `path` (for "",
// the account of the user id running the program), or "" when the file
// cannot be read or names no such account or no home for it.
std::string HomeInPasswdFile(const std::string& path, const std::string& user);

}  // namespace yarn
