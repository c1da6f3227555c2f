// The package subcommand: copies the web runtime and a game's files into a
// static site and writes the list of files the page loads.
#include "yarnkit/package.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>
#include <vector>

#include "yarnkit/kit_files.h"

#ifndef YARNKIT_WEB_RUNTIME
#define YARNKIT_WEB_RUNTIME "build-web/runtime"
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

bool CopyInto(const fs::path& from, const fs::path& dir, std::string& error) {
  std::error_code failed;
  fs::copy_file(from, dir / from.filename(), fs::copy_options::overwrite_existing, failed);
  if (failed) error = from.string() + ": cannot copy to " + dir.string() + ": " + failed.message();
  return !failed;
}

}  // namespace

std::string DefaultWebRuntime() {
  return YARNKIT_WEB_RUNTIME;
}

bool PackageWebSite(const WebPackage& package, std::string& error) {
  std::error_code failed;
  const fs::path runtime(package.runtimeDir);
  for (const char* name : kRuntimeFiles) {
    if (!fs::is_regular_file(runtime / name, failed)) {
      error = "no web runtime in " + runtime.string() + " (" + name +
              " is missing): build it with `make web`, or give --runtime";
      return false;
    }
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

CLI::App* AddPackageCommand(CLI::App& app, WebPackage& package, bool& web) {
  CLI::App* command = app.add_subcommand("package", "make a game into something to publish");
  command->add_flag("--web", web, "a static web site that plays the game in the browser");
  command->add_option("game", package.gameDir, "the game's directory (its .DAT and .PAK files)")->required();
  command->add_option("-o,--output", package.outputDir, "the directory of the site")->required();
  package.runtimeDir = DefaultWebRuntime();
  command->add_option("--runtime", package.runtimeDir, "the web runtime `make web` built")
      ->capture_default_str();
  command->add_option("--id", package.id,
                      "names the game's saved games in the browser (default: the directory)");
  command->add_option("--title", package.title, "the game's name on the page (default: the id)");
  return command;
}

int RunPackageCommand(const WebPackage& package, bool web) {
  std::string error;
  if (!web) error = "package: only --web exists";
  if (error.empty() && PackageWebSite(package, error)) return 0;
  std::fprintf(stderr, "yarnkit: %s\n", error.c_str());
  return 2;
}

}  // namespace yarnkit
