#pragma once
// `yarnkit package --web`: a game made into a static web site that plays it
// in the browser, for any web server: the page and the interpreter compiled
// to WebAssembly (the web runtime that `make web` builds), each file with a
// gzip (and, with brotli, a .br) copy beside it for servers that send those,
// and in game/ the game's database and picture files, the same files as one
// zip archive, its start picture as title.png, and files.json naming them.
// Several games make a site of sites: each game's in a folder of its own,
// and an index page (with games.json) listing them by title and picture.
// The format is described in docs/robustness.md.
#include <string>
#include <vector>

namespace yarnkit {

struct WebPackage {
  std::vector<std::string> gameDirs;  // each holds a YRNnnX.DAT and its .PAK files
  std::string outputDir;              // the site; made when missing
  std::string runtimeDir;             // the built page, yarnspin.js and yarnspin.wasm (empty: looked for)
  // The name earlier pages kept the game's saves under, which the page takes
  // them over from (default: the directory's name); one game only. The page
  // keeps them under the title.
  std::string id;
  std::string title;  // shown on the page (default: the game's own, its `game` identifier); one game only
};

// Writes the site; false with `error` set when it cannot. What is left out
// (a link in a game's folder) is said in `warnings`.
bool PackageWebSite(const WebPackage& package, std::string& error,
                    std::vector<std::string>* warnings = nullptr);

// Where the web runtime is looked for when none is given, for a yarnkit in
// `executableDir`: in its build tree the one `make web` builds (and the one
// the build's browser tests built), and the one installed with it.
std::vector<std::string> WebRuntimePlaces(const std::string& executableDir);
// The first of `places` holding a whole runtime, in `runtime`; false with
// `error` (naming the places and --runtime) when none does.
bool FindWebRuntime(const std::vector<std::string>& places, std::string& runtime, std::string& error);

}  // namespace yarnkit
