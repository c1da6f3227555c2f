// yarnkit debug: a game played with the author's @ commands, on standard
// input and output.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "platform/video_layout.h"
#include "yarnkit/commands/commands.h"
#include "yarnkit/debugger.h"

namespace yarnkit {
namespace {

// Registers the debug command's options and hands back a closure that runs the session later, once
// the command line has been parsed. The parsed values live in a shared Options, which both the
// parser's bindings and the closure reach.
struct Options {
  std::string game;
  std::vector<std::string> tests;
  int columns = yarn::kTextColumns;
};

}  // namespace

Run DeclareDebug(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("game", o->game, "the game directory (or its database file)")->required();
  command.add_option("tests", o->tests, "transcript files, or .yarn sources with test blocks, for @run");
  command.add_option("--columns", o->columns, "40 (pictures) or 80 (the default)")
      ->check(CLI::IsMember({yarn::kGraphicsColumns, yarn::kTextColumns}));
  return [o] {
    std::string error;
    const int status =
        RunDebugger(o->game, o->tests, o->columns, std::cin, std::cout, isatty(STDIN_FILENO) != 0, error);
    // A text left in error takes precedence over the status; without one, the debugger's own
    // status is the result.
    return error.empty() ? status : Fail(error);
  };
}

}  // namespace yarnkit
