// yarnkit xref: where each flag, variable, item, room and message is read
// and where it is written or shown.
#include "yarnkit/xref.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "yarnkit/commands/commands.h"
#include "yarnkit/game_input.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {
namespace {

struct Options {
  std::string game;
  std::string output;  // empty: standard output
};

int RunXref(const Options& o) {
  yarn::World world;
  yarn::SourceMap map;
  std::string error;
  if (!LoadGame(o.game, world, map, error)) return Fail(error);
  const std::string text = XrefText(BuildXref(world, map));
  if (o.output.empty()) return Output(text);
  return WriteWholeFile(o.output, text, error) ? 0 : Fail(error);
}

}  // namespace

Run DeclareXref(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("game", o->game, "the source (.yarn) or the database file")->required();
  command.add_option("-o,--output", o->output, "the file to write (default: standard output)");
  return [o] { return RunXref(*o); };
}

}  // namespace yarnkit
