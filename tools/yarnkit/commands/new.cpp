// yarnkit new: a project folder with a game that works.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "yarnkit/commands/commands.h"
#include "yarnkit/new_project.h"

namespace yarnkit {

Run DeclareNew(CLI::App& command) {
  auto name = std::make_shared<std::string>();
  command.add_option("name", *name, "the folder to make; its name names the game")->required();
  return [name] {
    std::string error;
    if (!NewProject(*name, error)) return Fail(error);
    std::printf("made %s: cd %s && make test play (YARNKIT= and YARNSPIN= name the programs)\n",
                name->c_str(), name->c_str());
    return 0;
  };
}

}  // namespace yarnkit
