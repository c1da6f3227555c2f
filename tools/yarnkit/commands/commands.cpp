// The table of yarnkit's subcommands, and what they share: the error line,
// standard output, and the source map beside a database.
#include "yarnkit/commands/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "yarnkit/kit_files.h"
#include "yarnkit/pak.h"

namespace yarnkit {

// Holds the table that pairs each subcommand's name with the function declaring it, and the
// helpers the subcommands share. The span points into a static array, so it stays valid after the
// call. Fail and Output give back an exit status that a command can return as its own, while the
// loading helpers leave that choice to their caller: MapBeside answers every failure with an empty
// map, and ReadPictureBody with false and a message.
std::span<const Subcommand> Subcommands() {
  static constexpr Subcommand kSubcommands[] = {
      {"dump", "list a whole database", DeclareDump},
      {"decompile", "write a database as source", DeclareDecompile},
      {"compile", "compile a source file into a database", DeclareCompile},
      {"diff", "compare two databases by name and entry (status 1 when they differ)", DeclareDiff},
      {"pak2png", "draw a picture file as a 320x200 PNG", DeclarePak2Png},
      {"pakinfo", "show a picture file's header, colours and rectangle", DeclarePakInfo},
      {"png2pak", "code a PNG as a picture file", DeclarePng2Pak},
      {"check",
       "lint a game: unreachable rooms, unused items, flags and variables, missing pictures (status 1 on "
       "findings)",
       DeclareCheck},
      {"map", "draw the rooms and their exits: DOT, SVG through graphviz (-o FILE.svg), or --text",
       DeclareMap},
      {"xref", "list where each flag, variable, item, room and message is read and where written or shown",
       DeclareXref},
      {"test",
       "play transcript tests on a game (status 1 when one fails); .yarn files give their test blocks",
       DeclareTest},
      {"package", "make a game into something to publish", DeclarePackage},
      {"new", "make a project folder with a game that works: source, picture, Makefile, test", DeclareNew},
      {"install", "put a game on the shelf (a copy in $XDG_DATA_HOME/yarnspin/games) for yarnspin to offer",
       DeclareInstall},
      {"debug",
       "play a game with the author's @ commands (@help lists them): where, flags, goto, give, trace, undo, "
       "run",
       DeclareDebug},
      {"lsp", "serve the Language Server Protocol on standard input and output, for editors", DeclareLsp},
  };
  return kSubcommands;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "yarnkit: %s\n", TerminalSafe(message).c_str());
  return 2;
}

int Output(const std::string& text) {
  const std::string safe = TerminalSafe(text);
  // The flush is part of the test because fwrite may only fill the buffer, and a full disk or
  // closed pipe then shows up when the buffer is written out.
  if (std::fwrite(safe.data(), 1, safe.size(), stdout) == safe.size() && std::fflush(stdout) == 0) return 0;
  // 141 is 128 plus 13, the number of SIGPIPE; this line is reached only when that signal does not
  // end the process first.
  if (errno == EPIPE) return 141;  // as a run killed by SIGPIPE would give
  return Fail(std::string("cannot write standard output: ") + std::strerror(errno));
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A bare file name gives ".", so callers can append to the result: "games/a.yarn" gives "games",
// and "a.yarn" gives ".".
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

yarn::SourceMap MapBeside(const std::string& database) {
  yarn::SourceMap map;
  std::string text;
  // A fresh map is returned instead of the local one, so nothing a failed parse left behind
  // reaches the caller.
  if (!ReadWholeFile(yarn::SourceMapName(database), text) || !yarn::ParseSourceMap(text, map))
    return yarn::SourceMap{};
  // A map of another build of the game would give wrong names.
  std::string bytes, error;
  // The compile command stamps the map from the database's bytes, so the whole file is read again
  // to check the two against each other.
  if (!ReadWholeFile(database, bytes, error) || !yarn::SourceMapFits(map, bytes)) return yarn::SourceMap{};
  return map;
}

bool ReadPictureBody(const std::string& path, std::vector<uint8_t>& body, std::string& error) {
  std::string file;
  if (!ReadWholeFile(path, file, error)) return false;
  // This is a view into the string's storage, not a copy, so the string must stay unchanged until
  // PakBody has returned.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  if (PakBody(bytes, body, error)) return true;
  error = path + ": " + error;
  return false;
}

}  // namespace yarnkit
