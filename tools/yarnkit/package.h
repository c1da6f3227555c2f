#pragma once
// `yarnkit package --web`: a game made into a static web site that plays it
// in the browser, for any web server: the page and the interpreter compiled
// to WebAssembly (the web runtime that `make web` builds), and in game/ the
// game's database and picture files with files.json naming them.
#include <string>
#include <vector>

namespace yarnkit {

struct WebPackage {
  std::string gameDir;     // holds the YRNnnX.DAT and its .PAK files
  std::string outputDir;   // the site; made when missing
  std::string runtimeDir;  // the built page, yarnspin.js and yarnspin.wasm (empty: looked for)
  std::string id;          // names the game's saved games in the browser (default: the directory's name)
  std::string title;       // shown on the page (default: the id)
};

// Writes the site; false with `error` set when it cannot.
bool PackageWebSite(const WebPackage& package, std::string& error);

// Where the web runtime is looked for when none is given, for a yarnkit in
// `executableDir`: in its build tree the one `make web` builds (and the one
// the build's browser tests built), and the one installed with it.
std::vector<std::string> WebRuntimePlaces(const std::string& executableDir);
// The first of `places` holding a whole runtime, in `runtime`; false with
// `error` (naming the places and --runtime) when none does.
bool FindWebRuntime(const std::vector<std::string>& places, std::string& runtime, std::string& error);

}  // namespace yarnkit
