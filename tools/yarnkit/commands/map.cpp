// yarnkit map: the rooms and their ways as DOT, as SVG through graphviz, or
// as text for a terminal.
#include "yarnkit/map.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "yarnkit/commands/commands.h"
#include "yarnkit/game_input.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {
namespace {

struct Options {
  std::string game;
  std::string output;  // .svg through dot, anything else DOT; empty: standard output
  bool text = false;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int RunMap(const Options& o) {
  yarn::World world;
  yarn::SourceMap source;
  std::string error;
  if (!LoadGame(o.game, world, source, error)) return Fail(error);
  const GameMap m = BuildMap(world, source);
  const std::string title = BaseName(o.game);
  const std::string text = o.text ? MapText(m, title) : MapDot(m, title);
  if (o.output.empty()) return Output(text);
  if (!o.text && EndsWith(o.output, ".svg")) return WriteSvg(text, o.output, error) ? 0 : Fail(error);
  return WriteWholeFile(o.output, text, error) ? 0 : Fail(error);
}

}  // namespace

Run DeclareMap(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("game", o->game, "the source (.yarn) or the database file")->required();
  command.add_option("-o,--output", o->output,
                     "the file to write: FILE.svg is drawn by graphviz's dot, any other name gets the DOT "
                     "text (default: DOT on standard output)");
  command.add_flag("--text", o->text, "list the rooms and their ways as text for a terminal");
  return [o] { return RunMap(*o); };
}

}  // namespace yarnkit
