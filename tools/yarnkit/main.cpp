// yarnkit: the authoring kit. Lists, compiles, decompiles and compares
// databases, converts pictures to and from PNG, lints and tests games, and
// packages a game as a web site: one subcommand per row of the table in
// commands/commands.cpp.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "platform/file_size_limit.h"
#include "yarnkit/commands/commands.h"

namespace {

// A fault in the command line as one line on stderr: a fault in a
// subcommand's arguments points at that subcommand's help.
int UsageError(CLI::App& app, const CLI::ParseError& e, int argc, char** argv) {
  std::string message = e.what();
  std::string hint = "yarnkit --help lists the subcommands";
  if (argc < 2) {
    message = "no subcommand given";
  } else if (argv[1][0] != '-' &&
             app.get_subcommands([&](CLI::App* sub) { return sub->get_name() == argv[1]; }).empty()) {
    message = std::string("unknown subcommand '") + argv[1] + "'";
  } else if (argv[1][0] != '-') {
    hint = std::string("yarnkit ") + argv[1] + " --help shows its arguments";
  }
  return yarnkit::Fail(message + " (" + hint + ")");
}

}  // namespace

int main(int argc, char** argv) {
  yarn::TreatFileSizeLimitAsWriteError();
  CLI::App app{"yarnkit: the authoring kit for Yarnspin adventures", "yarnkit"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "yarnkit 0.1");

  std::vector<std::pair<CLI::App*, yarnkit::Run>> commands;
  for (const yarnkit::Subcommand& row : yarnkit::Subcommands()) {
    CLI::App* command = app.add_subcommand(std::string(row.name), std::string(row.help));
    commands.emplace_back(command, row.declare(*command));
  }

  // Exit statuses: 0 done, 1 differences or findings, 2 a usage error (one
  // line on stderr), whatever CLI11's own codes would be.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::ParseError& e) {
    return UsageError(app, e, argc, argv);
  }
  for (const auto& [command, run] : commands)
    if (*command) return run();
  return 0;
}
