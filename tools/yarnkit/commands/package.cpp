// yarnkit package: a game made into something to publish (a web site).
#include "yarnkit/package.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/program_path.h"
#include "yarnkit/commands/commands.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {
namespace {

// Fills a WebPackage straight from the command line, looks for a web runtime if none was named,
// and builds the site. Trouble before the build is kept as text in one error string, which
// switches off the later steps, so a single exit at the end reports it.
struct Options {
  WebPackage package;
  bool web = false;
};

// Takes a copy of the options because the search for a runtime writes its result into runtimeDir.
int Package(Options o) {
  std::string error;
  if (!o.web) error = "package: only --web exists";
  if (error.empty() && o.package.runtimeDir.empty())
    FindWebRuntime(WebRuntimePlaces(yarn::ExecutableDirectory()), o.package.runtimeDir, error);
  std::vector<std::string> warnings;
  const bool written = error.empty() && PackageWebSite(o.package, error, &warnings);
  // Printed before the result is decided, so warnings appear even when the packaging fails.
  for (const std::string& w : warnings)
    std::fprintf(stderr, "%s\n", TerminalSafe("yarnkit: warning: " + w).c_str());
  return written ? 0 : Fail(error);
}

}  // namespace

Run DeclarePackage(CLI::App& command) {
  auto o = std::make_shared<Options>();
  // The options below bind to members of this shared object, which stays alive after the function
  // returns because the closure holds o.
  WebPackage& package = o->package;
  command.add_flag("--web", o->web, "a static web site that plays the game in the browser");
  command
      .add_option("game", package.gameDirs,
                  "the game's directory (its .DAT and .PAK files); several make a site with an index of them")
      ->required();
  command.add_option("-o,--output", package.outputDir, "the directory of the site")->required();
  command.add_option("--runtime", package.runtimeDir,
                     "the web runtime: index.html, yarnspin.js, yarnspin.wasm and the page's files (default: "
                     "the one `make web` built, or the one installed with yarnkit in share/yarnspin/web)");
  command.add_option("--id", package.id,
                     "the name earlier pages kept the game's saves under, taken over by this one (default: "
                     "the directory's name; the saves are kept under the title)");
  command.add_option("--title", package.title,
                     "the game's name on the page (default: the game's own, its `game` identifier)");
  return [o] { return Package(*o); };
}

}  // namespace yarnkit
