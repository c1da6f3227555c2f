#pragma once
// Where the running program's own file lives, so that files installed beside
// it (the demo adventure) can be found from any prefix.
#include <string>

namespace yarn {

// The directory holding the running executable; empty when it cannot be told.
std::string ExecutableDirectory();

}  // namespace yarn
