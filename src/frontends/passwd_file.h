#pragma once
// Reading a home directory out of a file in the form of /etc/passwd, or out
// of the account line a program such as getent prints.
#include <string>

namespace yarn {

// The home directory of the account `user` in the file at `path` (for "",
// the account of the user id running the program), or "" when the file
// cannot be read or names no such account or no home for it.
std::string HomeInPasswdFile(const std::string& path, const std::string& user);

// The home directory of `user` (as above) from the account line that the
// program at `program` prints when run as `program passwd -- KEY` (KEY the
// name, or for "" the running user id), as getent does for every account the
// system knows, a directory service's too. The program runs as a process of
// its own, with nothing on its standard input; its line counts only when it
// names that very account. "" when it cannot be run, fails or names none.
std::string HomeFromAccountProgram(const std::string& program, const std::string& user);

// The home directory of `user` from the file at `path`, else from the
// program at `program` (the accounts the file does not hold, such as those of
// a directory service), else "".
std::string HomeOfAccount(const std::string& path, const std::string& program, const std::string& user);

}  // namespace yarn
