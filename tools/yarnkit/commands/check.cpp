// yarnkit check: a game linted, from its source (compiled first, its
// warnings among the findings) or its database.
#include "yarnkit/check.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <vector>

#include "yarnkit/commands/commands.h"
#include "yarnkit/compiler.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {
namespace {

// Turns the command line into one lint run: DeclareCheck binds the parsed values to an Options,
// and the callable it returns passes them to CheckFile. That fills a World and its SourceMap, by
// compiling source or by loading a database, then hands both to CheckGame and prints the result.
// Findings, compiler warnings included, make the status 1; notes and table usage never change it,
// and a file that cannot be read gives 2.
struct Options {
  std::string game;
  std::vector<std::string> pictureDirs;
};

int CheckFile(const Options& o) {
  const std::string& in = o.game;
  std::vector<std::string> pictureDirs = o.pictureDirs;
  yarn::World world;
  yarn::SourceMap map;
  std::vector<std::string> findings;
  // The length test keeps the subtraction from wrapping on short names; a file called just ".yarn"
  // counts as a database.
  const bool source = in.size() > 5 && in.substr(in.size() - 5) == ".yarn";
  if (source) {
    std::string text, error;
    if (!ReadWholeFile(in, text, error)) return Fail(error);
    std::vector<CompileError> errors;
    const bool compiled = Compile(text, in, world, errors, &map);
    for (const CompileError& e : errors)
      findings.push_back(TerminalSafe(e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) +
                                      ": " + (e.warning ? "warning: " : "error: ") + e.message));
    // Warnings alone do not stop here: they stay in the list, so a game with one warning and no
    // lint findings still ends with status 1.
    if (!compiled) {
      for (const std::string& f : findings) std::printf("%s\n", f.c_str());
      return 1;
    }
    if (pictureDirs.empty()) pictureDirs = {DirectoryOf(in), DirectoryOf(in) + "/pictures"};
  } else {
    std::string error;
    if (!LoadDatabaseFile(in, world, error)) return Fail(error);
    map = MapBeside(in);
    if (pictureDirs.empty()) pictureDirs = {DirectoryOf(in)};
  }
  const CheckReport report = CheckGame(world, map, pictureDirs);
  for (const std::string& f : report.findings) findings.push_back(TerminalSafe(in + ": " + f));
  for (const std::string& f : findings) std::printf("%s\n", f.c_str());
  for (const std::string& n : report.notes) std::printf("%s\n", TerminalSafe(in + ": note: " + n).c_str());
  std::string usage;
  for (const std::string& u : report.usage) usage += (usage.empty() ? "" : ", ") + u;
  std::printf("tables: %s\n%zu finding%s\n", usage.c_str(), findings.size(), findings.size() == 1 ? "" : "s");
  return findings.empty() ? 0 : 1;
}

}  // namespace

Run DeclareCheck(CLI::App& command) {
  // CLI11 fills these fields while parsing, after this function has returned, so the lambda's copy
  // of the pointer keeps them alive.
  auto o = std::make_shared<Options>();
  command.add_option("game", o->game, "the source (.yarn) or the database file")->required();
  command.add_option(
      "--pictures", o->pictureDirs,
      "where the picture files are (default: beside the database, or the source and its pictures/)");
  return [o] { return CheckFile(*o); };
}

}  // namespace yarnkit
