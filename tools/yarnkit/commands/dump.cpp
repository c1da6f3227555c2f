// yarnkit dump: a whole database listed, with the names of its source map.
#include <CLI/CLI.hpp>
#include <memory>

#include "yarnkit/commands/commands.h"
#include "yarnkit/dump.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {

Run DeclareDump(CLI::App& command) {
  auto database = std::make_shared<std::string>();
  command.add_option("database", *database, "the database file (YRNnnX.DAT)")->required();
  return [database] {
    yarn::World world;
    std::string error;
    if (!LoadDatabaseFile(*database, world, error)) return Fail(error);
    return Output("Database " + BaseName(*database) + "\n" + DumpDatabase(world, MapBeside(*database)));
  };
}

}  // namespace yarnkit
