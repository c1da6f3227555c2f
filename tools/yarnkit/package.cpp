// The package subcommand: the web runtime, precompressed, and a game's files
// (or several games, each in a folder, with an index page) written into a
// static site with the list of files the page loads.
#include "yarnkit/package.h"

#include <strings.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <span>
#include <system_error>
#include <vector>

#include "platform/video_layout.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/pak.h"

#ifdef YARNKIT_HAVE_BROTLI
#include <brotli/encode.h>
#endif

// Where the web runtime is looked for when none is given. From the build
// tree (yarnkit in YARNKIT_BUILD_DIR): the one `make web` builds, then the one
// the build's own browser tests built. Installed: YARNKIT_WEB_FROM_BINDIR,
// relative to yarnkit's directory (the build sets both from its layout).
#ifndef YARNKIT_BUILD_DIR
#define YARNKIT_BUILD_DIR ""
#endif
#ifndef YARNKIT_WEB_RUNTIME
// A relative path, so it is looked up from the current directory and not from yarnkit's own.
#define YARNKIT_WEB_RUNTIME "build-web/runtime"
#endif
#ifndef YARNKIT_WEB_FROM_BINDIR
// Joined to the executable's directory: /usr/local/bin leads to /usr/local/share/yarnspin/web.
#define YARNKIT_WEB_FROM_BINDIR "../share/yarnspin/web"
#endif

namespace yarnkit {
namespace fs = std::filesystem;
namespace {

// The runtime files the page cannot do without.
constexpr const char* kRuntimeFiles[] = {"index.html", "yarnspin.js", "yarnspin.wasm", "yarnspin-page.js"};

// Matches the whole name in either case: YRN, two digits, one further character and .DAT, as in
// YRN01A.DAT or yrn01a.dat. The pattern is static so that it is compiled once and not for every
// directory entry.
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
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for control
    // characters below without this cast.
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
  // With an error code the test does not throw; a file that cannot be examined counts as missing.
  std::error_code failed;
  for (const char* name : kRuntimeFiles)
    if (!fs::is_regular_file(dir / name, failed)) return name;
  return nullptr;
}

bool ValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size()) return false;
    for (size_t n = 1; n < length; ++n)
      if ((static_cast<unsigned char>(text[i + n]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// `data` compressed with zlib: `windowBits` -15 gives raw deflate (a zip
// entry), 31 a gzip file.
bool Deflate(std::string_view data, int windowBits, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return status == Z_STREAM_END;
}

// `data` compressed with brotli (when yarnkit was built with Debian's
// libbrotli), as static hosts serve FILE.br.
bool Brotli([[maybe_unused]] std::string_view data, [[maybe_unused]] std::string& out) {
#ifdef YARNKIT_HAVE_BROTLI
  size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) return false;
  out.resize(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data())))
    return false;
  out.resize(size);
  return true;
#else
  return false;
#endif
}

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

struct GameFile {
  std::string name;
  std::string bytes;
};

// The game's files as one zip archive: each entry deflated (or stored when
// that is no smaller), its name in UTF-8, no folders.
std::string ZipArchive(const std::vector<GameFile>& files) {
  std::string archive, directory;
  for (const GameFile& file : files) {
    std::string packed;
    unsigned method = 8;
    if (!Deflate(file.bytes, -15, packed) || packed.size() >= file.bytes.size()) {
      packed = file.bytes;
      method = 0;
    }
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(file.bytes.data()), static_cast<uInt>(file.bytes.size())));
    const auto offset = static_cast<uint32_t>(archive.size());
    auto common = [&](std::string& out) {
      Put16(out, 20);      // version needed to extract
      Put16(out, 0x0800);  // the name is UTF-8
      Put16(out, method);
      Put16(out, 0);       // time
      Put16(out, 0x0021);  // date: 1 January 1980
      Put32(out, crc);
      Put32(out, static_cast<uint32_t>(packed.size()));
      Put32(out, static_cast<uint32_t>(file.bytes.size()));
      Put16(out, static_cast<unsigned>(file.name.size()));
      Put16(out, 0);  // extra field
    };
    Put32(archive, 0x04034b50);
    common(archive);
    archive += file.name;
    archive += packed;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // made by
    common(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += file.name;
  }
  const auto start = static_cast<uint32_t>(archive.size());
  archive += directory;
  Put32(archive, 0x06054b50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, static_cast<unsigned>(files.size()));
  Put16(archive, static_cast<unsigned>(files.size()));
  Put32(archive, static_cast<uint32_t>(directory.size()));
  Put32(archive, start);
  Put16(archive, 0);
  return archive;
}

// What is at `path`, not following a link: "" for nothing.
std::string KindAt(const fs::path& path) {
  std::error_code failed;
  const fs::file_status st = fs::symlink_status(path, failed);
  if (failed || st.type() == fs::file_type::not_found) return "";
  switch (st.type()) {
    case fs::file_type::directory:
      return "folder";
    case fs::file_type::regular:
      return "file";
    case fs::file_type::symlink:
      return "link";
    default:
      return "special file";
  }
}

// `path` as a folder of the site, made when missing. An existing link is
// not followed: writing through it would write outside the site. The site's
// own folder (`top`) may be a link the author made.
bool MakeFolder(const fs::path& path, bool top, std::string& error) {
  std::error_code failed;
  std::string kind = KindAt(path);
  if (top && kind == "link" && fs::is_directory(path, failed)) return true;
  if (kind == "folder") return true;
  if (!kind.empty()) {
    error = path.string() + ": is a " + kind + ", where the site needs a folder: " +
            (top ? "give a new or an existing folder as --output" : "remove it, or give another --output");
    return false;
  }
  if (top ? fs::create_directories(path, failed) || !failed : fs::create_directory(path, failed) || !failed)
    return true;
  // What stands in the way decides what the author can do about it.
  std::string advice = "give --output another folder";
  if (failed == std::errc::permission_denied || failed == std::errc::read_only_file_system)
    advice = "give --output a folder you may write";
  else if (failed == std::errc::not_a_directory)
    advice = "a part of the path is a file, not a folder: remove it or give --output another folder";
  else if (failed == std::errc::no_space_on_device)
    advice = "make room on the disk or give --output a folder on another one";
  error = path.string() + ": the folder cannot be made (" + failed.message() + "): " + advice;
  return false;
}

// Writes a file of the site beside its place and renames it in, as every
// output of the kit; with `compressed`, FILE.gz and FILE.br beside it too (an
// old FILE.br is removed when brotli is not there, so that no stale copy is
// served).
bool WriteSiteFile(const fs::path& path, std::string_view bytes, bool compressed, std::string& error) {
  if (KindAt(path) == "link") {
    // A link is replaced, never written through.
    std::error_code failed;
    fs::remove(path, failed);
  }
  if (!WriteWholeFile(path.string(), bytes, error)) return false;
  if (!compressed) return true;
  std::string packed;
  if (!Deflate(bytes, 31, packed)) {
    error = path.string() + ": cannot be compressed";
    return false;
  }
  if (!WriteWholeFile(path.string() + ".gz", packed, error)) return false;
  if (Brotli(bytes, packed)) return WriteWholeFile(path.string() + ".br", packed, error);
  std::error_code failed;
  if (KindAt(path.string() + ".br") == "file") fs::remove(path.string() + ".br", failed);
  return true;
}

// A game as published: its files, its id and title, and the picture that
// shows it.
struct Game {
  std::string dir;
  std::vector<GameFile> files;
  std::string id;
  std::string title;
  std::string picture;  // a PNG of its start picture; empty when it has none
};

// Reads the game in `dir`: its databases and pictures, regular files only
// (a link is left out with a warning, never followed).
bool ReadGame(const std::string& dir, Game& game, std::vector<std::string>& warnings, std::string& error) {
  game.dir = dir;
  const std::string kind = KindAt(dir);
  std::error_code failed;
  if (!fs::is_directory(dir, failed)) {
    error = dir + (kind.empty() ? ": no such folder" : ": is a " + kind + ", not the folder of a game") +
            " (give the folder that holds the game's YRNnnX.DAT and .PAK files)";
    return false;
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, failed)) {
    const std::string name = entry.path().filename().string();
    if (!IsGameFile(name)) continue;
    const std::string what = KindAt(entry.path());
    if (what == "link") {
      warnings.push_back(entry.path().string() +
                         ": a link, left out (the site takes the game's own files, never what a link names)");
      continue;
    }
    if (what != "file") continue;
    if (!ValidUtf8(name)) {
      error = entry.path().string() +
              ": its name is not valid UTF-8, which the page cannot name: rename the file (a game loads its "
              "pictures as R001.PAK, B001.PAK, S001.PAK)";
      return false;
    }
    // The page's zip reader refuses the whole archive for a name with a
    // control character or a backslash (taken for another system's path).
    if (std::any_of(name.begin(), name.end(), [](char c) {
          const auto code = static_cast<unsigned char>(c);
          return code < 0x20 || code == 0x7F || c == '\\';
        })) {
      error =
          entry.path().string() +
          ": its name holds a control character or a backslash, which the page refuses: rename the file (a "
          "game loads its pictures as R001.PAK, B001.PAK, S001.PAK)";
      return false;
    }
    names.push_back(name);
  }
  if (failed) {
    error = dir + ": cannot be listed (" + failed.message() + ")";
    return false;
  }
  std::sort(names.begin(), names.end());
  std::string database;
  for (const std::string& name : names) {
    GameFile file{name, {}};
    if (!ReadWholeFile((fs::path(dir) / name).string(), file.bytes, error)) {
      error += " (the site takes every game file: make it readable, or move it out of the game's folder)";
      return false;
    }
    if (IsDatabase(name) && database.empty()) database = (fs::path(dir) / name).string();
    game.files.push_back(std::move(file));
  }
  if (database.empty()) {
    error = dir + ": no game database (YRNnnX.DAT) in this directory";
    return false;
  }
  fs::path absolute = fs::absolute(fs::path(dir)).lexically_normal();
  if (absolute.filename().empty()) absolute = absolute.parent_path();  // "games/demo/"
  game.id = absolute.filename().string();
  // The title the game gives itself, and its start room's picture.
  yarn::World world;
  std::string unused;
  if (LoadDatabaseFile(database, world, unused)) {
    game.title = world.db.header.DatabaseId;
    const int start = world.db.header.StartRoom;
    const int picture = start >= 0 && start < yarn::kRoomCapacity
                            ? world.state.RoomTable[static_cast<size_t>(start)][yarn::ROOM_PICTURE]
                            : 0;
    char name[16];
    std::snprintf(name, sizeof name, "R%03d.PAK", ((picture % 1000) + 1000) % 1000);
    for (const GameFile& file : game.files) {
      std::vector<uint8_t> body;
      const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                           file.bytes.size());
      if (picture == 0 || strcasecmp(file.name.c_str(), name) != 0 || !PakBody(bytes, body, unused)) continue;
      if (!EncodePng(DrawBody(body), game.picture, unused)) game.picture.clear();
    }
  }
  return true;
}

// Writes the site of one game into `site`: the runtime, precompressed, and
// in game/ the game's files, one by one and as game.zip, its start picture
// as title.png, and files.json naming them.
bool WriteGameSite(const Game& game, const std::vector<GameFile>& runtime, const fs::path& site, bool top,
                   std::string& error) {
  const fs::path folder = site / "game";
  if (!MakeFolder(site, top, error) || !MakeFolder(folder, false, error)) return false;
  for (const GameFile& file : runtime)
    if (!WriteSiteFile(site / file.name, file.bytes, true, error)) return false;
  for (const GameFile& file : game.files)
    if (!WriteSiteFile(folder / file.name, file.bytes, false, error)) return false;
  if (!WriteSiteFile(folder / "game.zip", ZipArchive(game.files), false, error)) return false;
  if (!game.picture.empty() && !WriteSiteFile(folder / "title.png", game.picture, false, error)) return false;
  std::string manifest = "{\n  \"id\": " + JsonString(game.id) + ",\n  \"title\": " + JsonString(game.title) +
                         ",\n  \"files\": [";
  for (size_t i = 0; i < game.files.size(); ++i) manifest += (i ? ", " : "") + JsonString(game.files[i].name);
  manifest += "],\n  \"archive\": \"game.zip\"";
  if (!game.picture.empty()) manifest += ",\n  \"picture\": \"title.png\"";
  manifest += "\n}\n";
  return WriteSiteFile(folder / "files.json", manifest, false, error);
}

std::string HtmlText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// A name for a game's folder in a gallery: its id, made safe as one path
// component of a URL, and unlike the names before it.
std::string FolderName(const std::string& id, const std::vector<std::string>& taken) {
  std::string base;
  for (const char c : id)
    base += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '-';
  if (base.empty() || base[0] == '-' || base[0] == '.') base = "game" + base;
  std::string name = base;
  for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

// The order is the preference, since FindWebRuntime takes the first complete place. An unknown
// executable directory gives an empty list.
std::vector<std::string> WebRuntimePlaces(const std::string& executableDir) {
  std::vector<std::string> places;
  if (executableDir.empty()) return places;
  std::error_code failed;
  const std::string buildDir = YARNKIT_BUILD_DIR;
  // Compares the directories themselves and not their spelling, so a symbolic link to the build
  // tree counts. If either cannot be examined the result is false and the installed place alone is
  // returned.
  if (!buildDir.empty() && fs::equivalent(executableDir, buildDir, failed)) {
    places.push_back(YARNKIT_WEB_RUNTIME);
    places.push_back((fs::path(buildDir) / "web" / "runtime").string());
  }
  places.push_back((fs::path(executableDir) / YARNKIT_WEB_FROM_BINDIR).lexically_normal().string());
  return places;
}

// A place counts when it has every file in kRuntimeFiles; a partial one is passed over. On failure
// runtime keeps its value.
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

bool PackageWebSite(const WebPackage& package, std::string& error, std::vector<std::string>* warnings) {
  std::vector<std::string> said;
  std::vector<std::string>& warned = warnings != nullptr ? *warnings : said;
  const fs::path runtimeDir(package.runtimeDir);
  if (const char* missing = MissingRuntimeFile(runtimeDir)) {
    error = "no web runtime in " + runtimeDir.string() + " (" + missing +
            " is missing): build it with `make web`, or give --runtime DIR";
    return false;
  }
  if (package.gameDirs.empty()) {
    error = "no game given";
    return false;
  }
  const bool gallery = package.gameDirs.size() > 1;
  if (gallery && (!package.id.empty() || !package.title.empty())) {
    error = "--id and --title name one game: a site of several takes each game's own";
    return false;
  }
  std::vector<Game> games(package.gameDirs.size());
  for (size_t i = 0; i < games.size(); ++i)
    if (!ReadGame(package.gameDirs[i], games[i], warned, error)) return false;
  if (!package.id.empty()) games[0].id = package.id;
  if (!package.title.empty()) games[0].title = package.title;
  for (Game& game : games)
    if (game.title.empty()) game.title = game.id;

  // The runtime's own files (regular ones; compressed copies it may hold are
  // made afresh).
  std::vector<GameFile> runtime;
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(runtimeDir, failed)) {
    const std::string name = entry.path().filename().string();
    if (KindAt(entry.path()) != "file" || name.ends_with(".gz") || name.ends_with(".br")) continue;
    GameFile file{name, {}};
    if (!ReadWholeFile(entry.path().string(), file.bytes, error)) return false;
    runtime.push_back(std::move(file));
  }
  std::sort(runtime.begin(), runtime.end(),
            [](const GameFile& a, const GameFile& b) { return a.name < b.name; });

  const fs::path site(package.outputDir);
  if (!gallery) return WriteGameSite(games[0], runtime, site, true, error);

  // Several games: each a site of its own in a folder of the site, listed by
  // the site's index page and games.json.
  if (!MakeFolder(site, true, error)) return false;
  std::vector<std::string> folders;
  std::string list, json = "{\n  \"games\": [";
  for (size_t i = 0; i < games.size(); ++i) {
    const Game& game = games[i];
    folders.push_back(FolderName(game.id, folders));
    const std::string& folder = folders.back();
    if (!WriteGameSite(game, runtime, site / folder, false, error)) return false;
    list += "  <li><a href=\"" + folder + "/\">";
    if (!game.picture.empty())
      list += "<img src=\"" + folder + "/game/title.png\" width=\"" + std::to_string(yarn::kGraphicsWidth) +
              "\" height=\"" + std::to_string(yarn::kScreenHeight) + "\" alt=\"\">";
    list += "<span>" + HtmlText(game.title) + "</span></a></li>\n";
    json += std::string(i ? "," : "") + "\n    {\"id\": " + JsonString(game.id) +
            ", \"title\": " + JsonString(game.title) + ", \"folder\": " + JsonString(folder) +
            (game.picture.empty() ? "" : ", \"picture\": " + JsonString(folder + "/game/title.png")) + "}";
  }
  json += "\n  ]\n}\n";
  const std::string index =
      "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Games</title>\n"
      "<style>\nbody { font-family: sans-serif; background: #111; color: #eee; margin: 2em; }\n"
      "ul { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 1.5em; }\n"
      "a { color: inherit; text-decoration: none; display: flex; flex-direction: column; gap: 0.5em; }\n"
      "img { image-rendering: pixelated; max-width: 100%; height: auto; }\n</style>\n</head>\n<body>\n"
      "<main>\n<h1>Games</h1>\n<ul>\n" +
      list +
      "</ul>\n</main>\n"
      // The runtime's service worker, here too, keeps the index and every
      // game: the site plays offline after its first load.
      "<script>\nif ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))\n"
      "  navigator.serviceWorker.register('yarnspin-sw.js').catch((e) => console.warn(`offline use: "
      "${e}`));\n"
      "</script>\n</body>\n</html>\n";
  const auto worker = std::find_if(runtime.begin(), runtime.end(),
                                   [](const GameFile& file) { return file.name == "yarnspin-sw.js"; });
  if (worker != runtime.end() && !WriteSiteFile(site / worker->name, worker->bytes, true, error))
    return false;
  return WriteSiteFile(site / "index.html", index, true, error) &&
         WriteSiteFile(site / "games.json", json, false, error);
}

}  // namespace yarnkit
