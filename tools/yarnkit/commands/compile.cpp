// yarnkit compile: a source file compiled into a database, with the source
// map beside it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/file_io.h"
#include "world/source_map.h"
#include "world/writer.h"
#include "yarnkit/commands/commands.h"
#include "yarnkit/compiler.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {
namespace {

struct Options {
  std::string source;
  std::string output;
  bool warningsAreErrors = false;
};

int CompileFile(const Options& o) {
  std::string source, error;
  // The source map goes beside the database, named after it: neither may be
  // the source, nor the one the other.
  const std::string mapName = yarn::SourceMapName(o.output);
  if (!OutputIsNotInput(o.source, o.output, error)) return Fail(error);
  if (o.source == mapName || yarn::SameFile(o.source, mapName))
    return Fail(mapName + ": is the input file, and the source map of " + o.output +
                " would replace it; give another output");
  if (o.output == mapName || yarn::SameFile(o.output, mapName))
    return Fail(o.output + ": is also the name of its own source map; give the database another name");
  if (!ReadWholeFile(o.source, source, error)) return Fail(error);
  yarn::World world;
  std::vector<CompileError> errors;
  yarn::SourceMap map;
  const bool compiled = Compile(source, o.source, world, errors, &map);
  bool warned = false;
  for (const CompileError& e : errors) {
    const std::string line = e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " +
                             (e.warning && !o.warningsAreErrors ? "warning" : "error") + ": " + e.message;
    std::fprintf(stderr, "%s\n", TerminalSafe(line).c_str());
    warned = warned || e.warning;
  }
  if (!compiled || (warned && o.warningsAreErrors)) return 1;
  const std::string database = yarn::WriteDatabase(world);
  if (!WriteWholeFile(o.output, database, error)) return Fail(error);
  // Beside the database, the map from its tables back to the source.
  map.database = yarn::DatabaseStamp(database);
  if (!WriteWholeFile(mapName, yarn::WriteSourceMap(map), error)) return Fail(error);
  return 0;
}

}  // namespace

Run DeclareCompile(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("source", o->source, "the source file (.yarn)")->required();
  command.add_option("-o,--output", o->output, "the database file to write")->required();
  command.add_flag("--Werror", o->warningsAreErrors, "treat warnings as errors");
  return [o] { return CompileFile(*o); };
}

}  // namespace yarnkit
