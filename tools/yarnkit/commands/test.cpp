// yarnkit test: transcript tests played on a game, or blessed.
#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "yarnkit/commands/commands.h"
#include "yarnkit/transcript.h"

namespace yarnkit {
namespace {

struct Options {
  std::string game;
  std::vector<std::string> tests;
  bool bless = false;
};

}  // namespace

Run DeclareTest(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("game", o->game, "the game directory (or its database file)")->required();
  command.add_option("tests", o->tests, "transcript files, or .yarn sources with test blocks")->required();
  command.add_flag("--bless", o->bless, "write the replies observed into the tests instead of checking them");
  return [o] {
    std::string error;
    const int status = RunTranscriptTests(o->game, o->tests, o->bless, error);
    return status == 2 ? Fail(error) : status;
  };
}

}  // namespace yarnkit
