// yarnkit test: transcript tests played on a game, or blessed.
#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "yarnkit/commands/commands.h"
#include "yarnkit/transcript.h"

namespace yarnkit {
namespace {

// Collects the settings of a transcript run from the command line and passes them to
// RunTranscriptTests. The options bind directly into a shared Options, including the nested run
// settings, so the closure reads what parsing has put there and the initial values of whatever was
// not given.
struct Options {
  std::string game;
  std::vector<std::string> tests;
  TestRun run;
};

}  // namespace

Run DeclareTest(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command
      .add_option("game", o->game,
                  "the game directory (or its database file, or its .yarn source, compiled first)")
      ->required();
  command.add_option("tests", o->tests,
                     "transcript files, or .yarn sources with test blocks (default: a source game's own)");
  command.add_flag("--bless", o->run.bless,
                   "write the replies observed into the tests instead of checking them");
  command.add_option("--only", o->run.only,
                     "run or bless only this test: a test block's name or a file's name");
  command
      .add_option("--time-limit", o->run.limits.secondsPerCommand,
                  "seconds each command may run before the test fails as hanging (default: 10)")
      ->check(CLI::PositiveNumber)
      ->type_name("SECONDS");
  return [o] {
    std::string error;
    const int status = RunTranscriptTests(o->game, o->tests, o->run, error);
    // Status 2 is the one reported through Fail with the text in error; any other status is passed
    // on unchanged.
    return status == 2 ? Fail(error) : status;
  };
}

}  // namespace yarnkit
