#pragma once
// yarnkit's subcommands: one table row each (commands.cpp), one file each
// (NAME.cpp). A row gives the subcommand's name and its one-line help, and
// the function that declares its arguments and options on the CLI11
// subcommand and returns how it runs, bound to what the command line set.
// main adds every row as a subcommand, parses, and runs the one given.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/source_map.h"

namespace CLI {
class App;
}

namespace yarnkit {

// Runs a parsed subcommand: the exit status (0 done, 1 differences or
// findings, 2 a usage error or a file that cannot be used).
using Run = std::function<int()>;

struct Subcommand {
  std::string_view name;
  std::string_view help;
  Run (*declare)(CLI::App& command);
};

// The rows, in the order --help lists them.
std::span<const Subcommand> Subcommands();

// Each subcommand's declaration, in its file.
Run DeclareDump(CLI::App& command);
Run DeclareDecompile(CLI::App& command);
Run DeclareCompile(CLI::App& command);
Run DeclareDiff(CLI::App& command);
Run DeclarePak2Png(CLI::App& command);
Run DeclarePakInfo(CLI::App& command);
Run DeclarePng2Pak(CLI::App& command);
Run DeclareCheck(CLI::App& command);
Run DeclareTest(CLI::App& command);
Run DeclarePackage(CLI::App& command);
Run DeclareNew(CLI::App& command);
Run DeclareInstall(CLI::App& command);
Run DeclareLsp(CLI::App& command);
Run DeclareDebug(CLI::App& command);
Run DeclareMap(CLI::App& command);
Run DeclareXref(CLI::App& command);

// What the subcommands share.
// "yarnkit: MESSAGE" on standard error, made safe for a terminal; status 2.
int Fail(const std::string& message);
// Writes `text` to standard output as it may go to a terminal; a write that
// fails (a full disk) is an error, a pipe whose reader has gone ends quietly.
int Output(const std::string& text);
std::string BaseName(const std::string& path);
std::string DirectoryOf(const std::string& path);
// The source map beside a database when it is the map of this database, or
// an empty one.
yarn::SourceMap MapBeside(const std::string& database);
// The body of a picture file; false with "PATH: reason".
bool ReadPictureBody(const std::string& path, std::vector<uint8_t>& body, std::string& error);

}  // namespace yarnkit
