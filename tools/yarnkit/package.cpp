// The package subcommand: copies the web runtime and a game's files into a
// static site and writes the list of files the page loads.
#include "yarnkit/package.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>
#include <vector>

#include "yarnkit/kit_files.h"

// Where the web runtime is looked for when none is given. From the build
// tree (yarnkit in YARNKIT_BUILD_DIR): the one `make web` builds, then the one
// the build's own browser tests built. Installed: YARNKIT_WEB_FROM_BINDIR,
// relative to yarnkit's directory (the build sets both from its layout).
#ifndef YARNKIT_BUILD_DIR
#define YARNKIT_BUILD_DIR ""
#endif
#ifndef YARNKIT_WEB_RUNTIME
#define YARNKIT_WEB_RUNTIME "build-web/runtime"
#endif
#ifndef YARNKIT_WEB_FROM_BINDIR
#define YARNKIT_WEB_FROM_BINDIR "../share/yarnspin/web"
#endif

namespace yarnkit {
namespace fs = std::filesystem;
namespace {

// The runtime files the page cannot do without.
constexpr const char* kRuntimeFiles[] = {"index.html", "yarnspin.js", "yarnspin.wasm", "yarnspin-page.js"};

bool IsDatabase(const std::string& name) {
  static const std::regex pattern("YRN[0-9][0-9].\\.DAT", std::regex::icase);
  return std::regex_match(name, pattern);
}

// The game's own files: databases and pictures. Saved games, the printer
// file and the development marker stay behind: a player starts afresh.
bool IsGameFile(const std::string& name) {
  static const std::regex picture(".*\\.PAK", std::regex::icase);
  return IsDatabase(name) || std::regex_match(name, picture);
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (code < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The first runtime file missing from `dir`, or nullptr when it has them all.
const char* MissingRuntimeFile(const fs::path& dir) {
  std::error_code failed;
  for (const char* name : kRuntimeFiles)
    if (!fs::is_regular_file(dir / name, failed)) return name;
  return nullptr;
}

bool CopyInto(const fs::path& from, const fs::path& dir, std::string& error) {
  std::error_code failed;
  fs::copy_file(from, dir / from.filename(), fs::copy_options::overwrite_existing, failed);
  if (failed) error = from.string() + ": cannot copy to " + dir.string() + ": " + failed.message();
  return !failed;
}

}  // namespace

std::vector<std::string> WebRuntimePlaces(const std::string& executableDir) {
  std::vector<std::string> places;
  if (executableDir.empty()) return places;
  std::error_code failed;
  const std::string buildDir = YARNKIT_BUILD_DIR;
  if (!buildDir.empty() && fs::equivalent(executableDir, buildDir, failed)) {
    places.push_back(YARNKIT_WEB_RUNTIME);
    places.push_back((fs::path(buildDir) / "web" / "runtime").string());
  }
  places.push_back((fs::path(executableDir) / YARNKIT_WEB_FROM_BINDIR).lexically_normal().string());
  return places;
}

bool FindWebRuntime(const std::vector<std::string>& places, std::string& runtime, std::string& error) {
  for (const std::string& place : places) {
    if (MissingRuntimeFile(place) == nullptr) {
      runtime = place;
      return true;
    }
  }
  std::string looked;
  for (const std::string& place : places) looked += (looked.empty() ? "" : ", ") + place;
  error =
      "no web runtime found" + (looked.empty() ? std::string() : " (looked in " + looked + ")") +
      ": build it with `make web` (`cmake --install` then installs it with yarnkit), or give --runtime DIR";
  return false;
}

bool PackageWebSite(const WebPackage& package, std::string& error) {
  std::error_code failed;
  const fs::path runtime(package.runtimeDir);
  if (const char* missing = MissingRuntimeFile(runtime)) {
    error = "no web runtime in " + runtime.string() + " (" + missing +
            " is missing): build it with `make web`, or give --runtime DIR";
    return false;
  }
  std::vector<std::string> files;
  bool database = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(package.gameDir, failed)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || !IsGameFile(name)) continue;
    files.push_back(name);
    database = database || IsDatabase(name);
  }
  if (failed) {
    error = package.gameDir + ": " + failed.message();
    return false;
  }
  if (!database) {
    error = package.gameDir + ": no game database (YRNnnX.DAT) in this directory";
    return false;
  }
  std::sort(files.begin(), files.end());

  const fs::path site(package.outputDir);
  const fs::path game = site / "game";
  fs::create_directories(game, failed);
  if (failed) {
    error = game.string() + ": " + failed.message();
    return false;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(runtime, failed))
    if (entry.is_regular_file() && !CopyInto(entry.path(), site, error)) return false;
  for (const std::string& name : files)
    if (!CopyInto(fs::path(package.gameDir) / name, game, error)) return false;

  std::string id = package.id;
  if (id.empty()) {
    fs::path dir = fs::absolute(fs::path(package.gameDir)).lexically_normal();
    if (dir.filename().empty()) dir = dir.parent_path();  // "games/demo/"
    id = dir.filename().string();
  }
  const std::string title = package.title.empty() ? id : package.title;
  std::string manifest =
      "{\n  \"id\": " + JsonString(id) + ",\n  \"title\": " + JsonString(title) + ",\n  \"files\": [";
  for (size_t i = 0; i < files.size(); ++i) manifest += (i ? ", " : "") + JsonString(files[i]);
  manifest += "]\n}\n";
  if (!WriteWholeFile((game / "files.json").string(), manifest)) {
    error = (game / "files.json").string() + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace yarnkit
