// yarnkit decompile: a database written as source, named from its source map.
#include <CLI/CLI.hpp>
#include <memory>

#include "yarnkit/commands/commands.h"
#include "yarnkit/decompiler.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {
namespace {

// Binds the command's two paths and returns a closure that loads the database, turns it into
// source text and writes that out. Each failing step leaves its text in one error string for Fail,
// and the output is written only after a successful load.
struct Options {
  std::string database;
  std::string output;
};

int DecompileFile(const Options& o) {
  yarn::World world;
  std::string error;
  // Tested first, before the output path is opened for writing.
  if (!OutputIsNotInput(o.database, o.output, error)) return Fail(error);
  if (!LoadDatabaseFile(o.database, world, error)) return Fail(error);
  if (!WriteWholeFile(o.output, Decompile(world, BaseName(o.database), MapBeside(o.database)), error))
    return Fail(error);
  return 0;
}

}  // namespace

Run DeclareDecompile(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("database", o->database, "the database file")->required();
  command.add_option("-o,--output", o->output, "the source file to write")->required();
  return [o] { return DecompileFile(*o); };
}

}  // namespace yarnkit
