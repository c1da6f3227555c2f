// yarnkit diff: two databases compared by name and entry, or by position.
#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "yarnkit/commands/commands.h"
#include "yarnkit/diff.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {
namespace {

struct Options {
  std::string a;
  std::string b;
  bool byPosition = false;
};

int DiffFiles(const Options& o) {
  yarn::World wa, wb;
  std::string error;
  if (!LoadDatabaseFile(o.a, wa, error)) return Fail(error);
  if (!LoadDatabaseFile(o.b, wb, error)) return Fail(error);
  std::vector<std::string> lines = DiffDatabases(wa, wb);
  if (lines.empty()) return 0;
  if (!o.byPosition) {
    // Names from the source maps only when both have one, so that a name
    // alone never makes a difference.
    yarn::SourceMap ma = MapBeside(o.a), mb = MapBeside(o.b);
    if (ma.empty() || mb.empty()) ma = mb = yarn::SourceMap{};
    lines = DiffGames(wa, wb, ma, mb);
  }
  std::string text = "A: " + o.a + "\nB: " + o.b + "\n";
  for (const std::string& line : lines) text += line + "\n";
  text += std::to_string(lines.size()) + " difference" + (lines.size() == 1 ? "" : "s") + "\n";
  const int status = Output(text);
  return status == 0 ? 1 : status;
}

}  // namespace

Run DeclareDiff(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("a", o->a, "the first database")->required();
  command.add_option("b", o->b, "the second database")->required();
  command.add_flag("--by-position", o->byPosition,
                   "compare every table entry with the one of the same number (default: by name and entry)");
  return [o] { return DiffFiles(*o); };
}

}  // namespace yarnkit
