// yarnkit: the authoring kit. Lists, compiles, decompiles and compares
// databases, converts pictures to and from PNG, and packages a game as a web
// site.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "world/writer.h"
#include "yarnkit/check.h"
#include "yarnkit/compiler.h"
#include "yarnkit/decompiler.h"
#include "yarnkit/diff.h"
#include "yarnkit/dump.h"
#include "yarnkit/install.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/new_project.h"
#include "yarnkit/package.h"
#include "yarnkit/pak.h"
#include "yarnkit/transcript.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "yarnkit: %s\n", yarnkit::TerminalSafe(message).c_str());
  return 2;
}

// Writes `text` to standard output as it may go to a terminal; a write that
// fails (a full disk) is an error, a pipe whose reader has gone ends quietly.
int Output(const std::string& text) {
  const std::string safe = yarnkit::TerminalSafe(text);
  if (std::fwrite(safe.data(), 1, safe.size(), stdout) == safe.size() && std::fflush(stdout) == 0) return 0;
  if (errno == EPIPE) return 141;  // as a run killed by SIGPIPE would give
  return Fail(std::string("cannot write standard output: ") + std::strerror(errno));
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A source map beside a database, or an empty one.
yarn::SourceMap MapBeside(const std::string& database) {
  yarn::SourceMap map;
  std::string text;
  if (!yarnkit::ReadWholeFile(yarn::SourceMapName(database), text) || !yarn::ParseSourceMap(text, map))
    return yarn::SourceMap{};
  // A map of another build of the game would give wrong names.
  std::string bytes, error;
  if (!yarnkit::ReadWholeFile(database, bytes, error) || !yarn::SourceMapFits(map, bytes))
    return yarn::SourceMap{};
  return map;
}

int Dump(const std::string& path) {
  yarn::World world;
  std::string error;
  if (!yarnkit::LoadDatabaseFile(path, world, error)) return Fail(error);
  return Output("Database " + BaseName(path) + "\n" + yarnkit::DumpDatabase(world, MapBeside(path)));
}

int DecompileFile(const std::string& in, const std::string& out) {
  yarn::World world;
  std::string error;
  if (!yarnkit::OutputIsNotInput(in, out, error)) return Fail(error);
  if (!yarnkit::LoadDatabaseFile(in, world, error)) return Fail(error);
  if (!yarnkit::WriteWholeFile(out, yarnkit::Decompile(world, BaseName(in), MapBeside(in)), error))
    return Fail(error);
  return 0;
}

int CompileFile(const std::string& in, const std::string& out, bool warningsAreErrors) {
  std::string source, error;
  if (!yarnkit::OutputIsNotInput(in, out, error)) return Fail(error);
  if (!yarnkit::ReadWholeFile(in, source, error)) return Fail(error);
  yarn::World world;
  std::vector<yarnkit::CompileError> errors;
  yarn::SourceMap map;
  const bool compiled = yarnkit::Compile(source, in, world, errors, &map);
  bool warned = false;
  for (const yarnkit::CompileError& e : errors) {
    const std::string line = e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " +
                             (e.warning && !warningsAreErrors ? "warning" : "error") + ": " + e.message;
    std::fprintf(stderr, "%s\n", yarnkit::TerminalSafe(line).c_str());
    warned = warned || e.warning;
  }
  if (!compiled || (warned && warningsAreErrors)) return 1;
  const std::string database = yarn::WriteDatabase(world);
  if (!yarnkit::WriteWholeFile(out, database, error)) return Fail(error);
  // Beside the database, the map from its tables back to the source.
  map.database = yarn::DatabaseStamp(database);
  if (!yarnkit::WriteWholeFile(yarn::SourceMapName(out), yarn::WriteSourceMap(map), error))
    return Fail(error);
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

int CheckFile(const std::string& in, std::vector<std::string> pictureDirs) {
  yarn::World world;
  yarn::SourceMap map;
  std::vector<std::string> findings;
  const bool source = in.size() > 5 && in.substr(in.size() - 5) == ".yarn";
  if (source) {
    std::string text, error;
    if (!yarnkit::ReadWholeFile(in, text, error)) return Fail(error);
    std::vector<yarnkit::CompileError> errors;
    const bool compiled = yarnkit::Compile(text, in, world, errors, &map);
    for (const yarnkit::CompileError& e : errors)
      findings.push_back(yarnkit::TerminalSafe(e.file + ":" + std::to_string(e.line) + ":" +
                                               std::to_string(e.column) + ": " +
                                               (e.warning ? "warning: " : "error: ") + e.message));
    if (!compiled) {
      for (const std::string& f : findings) std::printf("%s\n", f.c_str());
      return 1;
    }
    if (pictureDirs.empty()) pictureDirs = {DirectoryOf(in), DirectoryOf(in) + "/pictures"};
  } else {
    std::string error;
    if (!yarnkit::LoadDatabaseFile(in, world, error)) return Fail(error);
    map = MapBeside(in);
    if (pictureDirs.empty()) pictureDirs = {DirectoryOf(in)};
  }
  const yarnkit::CheckReport report = yarnkit::CheckGame(world, map, pictureDirs);
  for (const std::string& f : report.findings) findings.push_back(yarnkit::TerminalSafe(in + ": " + f));
  for (const std::string& f : findings) std::printf("%s\n", f.c_str());
  std::string usage;
  for (const std::string& u : report.usage) usage += (usage.empty() ? "" : ", ") + u;
  std::printf("tables: %s\n%zu finding%s\n", usage.c_str(), findings.size(), findings.size() == 1 ? "" : "s");
  return findings.empty() ? 0 : 1;
}

int DiffFiles(const std::string& a, const std::string& b, bool byPosition) {
  yarn::World wa, wb;
  std::string error;
  if (!yarnkit::LoadDatabaseFile(a, wa, error)) return Fail(error);
  if (!yarnkit::LoadDatabaseFile(b, wb, error)) return Fail(error);
  std::vector<std::string> lines = yarnkit::DiffDatabases(wa, wb);
  if (lines.empty()) return 0;
  if (!byPosition) {
    // Names from the source maps only when both have one, so that a name
    // alone never makes a difference.
    yarn::SourceMap ma = MapBeside(a), mb = MapBeside(b);
    if (ma.empty() || mb.empty()) ma = mb = yarn::SourceMap{};
    lines = yarnkit::DiffGames(wa, wb, ma, mb);
  }
  std::string text = "A: " + a + "\nB: " + b + "\n";
  for (const std::string& line : lines) text += line + "\n";
  text += std::to_string(lines.size()) + " difference" + (lines.size() == 1 ? "" : "s") + "\n";
  const int status = Output(text);
  return status == 0 ? 1 : status;
}

// The body of a picture file; false with "PATH: reason".
bool ReadPictureBody(const std::string& path, std::vector<uint8_t>& body, std::string& error) {
  std::string file;
  if (!yarnkit::ReadWholeFile(path, file, error)) return false;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  if (yarnkit::PakBody(bytes, body, error)) return true;
  error = path + ": " + error;
  return false;
}

// With `over`, the room picture is drawn first and the picture over it.
int PakToPng(const std::string& in, const std::string& out, const std::string& over) {
  std::string error;
  if (!yarnkit::OutputIsNotInput(in, out, error)) return Fail(error);
  std::vector<std::vector<uint8_t>> bodies(over.empty() ? 1 : 2);
  if (!over.empty() && !ReadPictureBody(over, bodies[0], error)) return Fail(error);
  if (!ReadPictureBody(in, bodies.back(), error)) return Fail(error);
  if (!yarnkit::WritePng(out, yarnkit::DrawBodies(bodies), error)) return Fail(error);
  return 0;
}

int PakInfo(const std::string& in) {
  std::vector<uint8_t> body;
  std::string error;
  if (!ReadPictureBody(in, body, error)) return Fail(error);
  return Output(in + ": picture file\n" + yarnkit::DescribePicture(body));
}

int PngToPak(const std::string& in, const std::string& out, yarnkit::CodeOptions options,
             const std::string& like) {
  yarnkit::Image image;
  std::string error;
  if (!yarnkit::OutputIsNotInput(in, out, error)) return Fail(error);
  // --like: the colours of the room picture the overlay goes with.
  if (!like.empty()) {
    std::vector<uint8_t> room;
    if (!ReadPictureBody(like, room, error)) return Fail(error);
    const yarnkit::BodyInfo info = yarnkit::InfoOfBody(room);
    if (options.palette < 0) options.palette = info.palette & 1;
    if (options.background < 0) options.background = info.background;
  }
  // Room pictures (R) and overlays (B) stand above the text window.
  const std::string name = BaseName(out);
  options.abovePictureWindow = !name.empty() && (std::toupper(static_cast<unsigned char>(name[0])) == 'R' ||
                                                 std::toupper(static_cast<unsigned char>(name[0])) == 'B');
  if (!yarnkit::ReadPng(in, image, error)) return Fail(error);
  std::vector<uint8_t> body;
  std::vector<std::string> warnings;
  if (!yarnkit::CodeImage(image, options, body, error, &warnings)) return Fail(in + ": " + error);
  // An overlay's settings colour the whole screen. Coded from its rectangle
  // alone, with nothing of the room around it, the best fit is only this
  // image's and may well not be the room's.
  const bool overlay = std::toupper(static_cast<unsigned char>(name.empty() ? ' ' : name[0])) == 'B';
  const bool nothingAround =
      !options.rectGiven ||
      (options.x == 0 && options.y == 0 && options.width == image.width && options.height == image.height);
  if (overlay && like.empty() && options.background < 0 && nothingAround) {
    const yarnkit::BodyInfo info = yarnkit::InfoOfBody(body);
    warnings.push_back("an overlay sets the whole screen's colours, and background " +
                       std::to_string(info.background) + ", palette " + std::to_string(info.palette & 1) +
                       " fit this image alone: give --like with its room's picture (--like R001.PAK), or "
                       "--palette and --background, to keep the room's colours");
  }
  for (const std::string& w : warnings)
    std::fprintf(stderr, "%s\n", yarnkit::TerminalSafe("yarnkit: " + in + ": warning: " + w).c_str());
  const std::vector<uint8_t> pak = yarnkit::PakFile(body);
  if (!yarnkit::WriteWholeFile(out, std::string_view(reinterpret_cast<const char*>(pak.data()), pak.size()),
                               error))
    return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"yarnkit: the authoring kit for Yarnspin adventures", "yarnkit"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "yarnkit 0.1");
  std::string in, in2, out;

  CLI::App* dump = app.add_subcommand("dump", "list a whole database");
  dump->add_option("database", in, "the database file (YRNnnX.DAT)")->required();

  CLI::App* decompile = app.add_subcommand("decompile", "write a database as source");
  decompile->add_option("database", in, "the database file")->required();
  decompile->add_option("-o,--output", out, "the source file to write")->required();

  CLI::App* compile = app.add_subcommand("compile", "compile a source file into a database");
  compile->add_option("source", in, "the source file (.yarn)")->required();
  compile->add_option("-o,--output", out, "the database file to write")->required();
  bool werror = false;
  compile->add_flag("--Werror", werror, "treat warnings as errors");

  CLI::App* diff =
      app.add_subcommand("diff", "compare two databases by name and entry (status 1 when they differ)");
  diff->add_option("a", in, "the first database")->required();
  diff->add_option("b", in2, "the second database")->required();
  bool byPosition = false;
  diff->add_flag("--by-position", byPosition,
                 "compare every table entry with the one of the same number (default: by name and entry)");

  CLI::App* pak2png = app.add_subcommand("pak2png", "draw a picture file as a 320x200 PNG");
  pak2png->add_option("picture", in, "the picture file (.PAK)")->required();
  pak2png->add_option("-o,--output", out, "the PNG file to write")->required();
  std::string over, like;
  pak2png->add_option("--over", over, "draw this room picture first, to see an overlay on its room");

  CLI::App* pakinfo = app.add_subcommand("pakinfo", "show a picture file's header, colours and rectangle");
  pakinfo->add_option("picture", in, "the picture file (.PAK)")->required();

  yarnkit::CodeOptions options;
  std::string rect;
  CLI::App* png2pak = app.add_subcommand("png2pak", "code a PNG as a picture file");
  png2pak->add_option("image", in, "the PNG file")->required();
  png2pak->add_option("-o,--output", out, "the picture file to write")->required();
  png2pak->add_option("--palette", options.palette, "palette 0 or 1 (default: the one that fits best)")
      ->check(CLI::Range(0, 1));
  png2pak
      ->add_option("--background", options.background,
                   "background setting: colour 0..15, +16 for bright palette colours (default: best fit)")
      ->check(CLI::Range(0, 255));
  png2pak->add_option("--rect", rect,
                      "X,Y,W,H: the part of the image to code, in pixels (default: all of it)");
  png2pak->add_flag("--double", options.doubling, "store every second pixel and draw each twice as wide");
  png2pak->add_option(
      "--like", like,
      "take the palette and background of this picture file (the room picture of an overlay)");

  std::vector<std::string> pictureDirs;
  CLI::App* check = app.add_subcommand("check",
                                       "lint a game: unreachable rooms, unused items, flags and variables, "
                                       "missing pictures (status 1 on findings)");
  check->add_option("game", in, "the source (.yarn) or the database file")->required();
  check->add_option(
      "--pictures", pictureDirs,
      "where the picture files are (default: beside the database, or the source and its pictures/)");

  std::vector<std::string> tests;
  bool bless = false;
  CLI::App* test = app.add_subcommand(
      "test",
      "play transcript tests on a game (status 1 when one fails); .yarn files give their test blocks");
  test->add_option("game", in, "the game directory (or its database file)")->required();
  test->add_option("tests", tests, "transcript files, or .yarn sources with test blocks")->required();
  test->add_flag("--bless", bless, "write the replies observed into the tests instead of checking them");

  std::string installDir;
  CLI::App* installCommand = yarnkit::AddInstallCommand(app, installDir);

  yarnkit::WebPackage package;
  bool web = false;
  CLI::App* packageCommand = yarnkit::AddPackageCommand(app, package, web);
  CLI::App* newProject = app.add_subcommand(
      "new", "make a project folder with a game that works: source, picture, Makefile, test");
  newProject->add_option("name", in, "the folder to make; its name names the game")->required();

  // Exit statuses: 0 done, 1 differences or findings, 2 a usage error (one
  // line on stderr), whatever CLI11's own codes would be.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::ParseError& e) {
    std::string message = e.what();
    // A fault in a subcommand's arguments points at that subcommand's help.
    std::string hint = "yarnkit --help lists the subcommands";
    if (argc < 2) {
      message = "no subcommand given";
    } else if (argv[1][0] != '-' &&
               app.get_subcommands([&](CLI::App* sub) { return sub->get_name() == argv[1]; }).empty()) {
      message = std::string("unknown subcommand '") + argv[1] + "'";
    } else if (argv[1][0] != '-') {
      hint = std::string("yarnkit ") + argv[1] + " --help shows its arguments";
    }
    return Fail(message + " (" + hint + ")");
  }

  if (*packageCommand) return yarnkit::RunPackageCommand(package, web);
  if (*installCommand) return yarnkit::RunInstallCommand(installDir);

  if (*dump) return Dump(in);
  if (*decompile) return DecompileFile(in, out);
  if (*compile) return CompileFile(in, out, werror);
  if (*diff) return DiffFiles(in, in2, byPosition);
  if (*pak2png) return PakToPng(in, out, over);
  if (*pakinfo) return PakInfo(in);
  if (*check) return CheckFile(in, pictureDirs);
  if (*newProject) {
    std::string error;
    if (!yarnkit::NewProject(in, error)) return Fail(error);
    std::printf("made %s: cd %s && make test play (YARNKIT= and YARNSPIN= name the programs)\n", in.c_str(),
                in.c_str());
    return 0;
  }
  if (*test) {
    std::string error;
    const int status = yarnkit::RunTranscriptTests(in, tests, bless, error);
    return status == 2 ? Fail(error) : status;
  }
  if (*png2pak) {
    if (!rect.empty()) {
      if (std::sscanf(rect.c_str(), "%d,%d,%d,%d", &options.x, &options.y, &options.width, &options.height) !=
          4)
        return Fail("--rect takes X,Y,W,H");
      options.rectGiven = true;
    }
    return PngToPak(in, out, options, like);
  }
  return 0;
}
