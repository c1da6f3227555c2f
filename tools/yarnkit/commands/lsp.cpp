// yarnkit lsp: the language server on standard input and output.
#include <CLI/CLI.hpp>
#include <iostream>

#include "yarnkit/commands/commands.h"
#include "yarnkit/language_server.h"

namespace yarnkit {

Run DeclareLsp(CLI::App&) {
  return [] {
    std::ios::sync_with_stdio(false);
    LanguageServer server;
    return ServeLanguage(std::cin, std::cout, server);
  };
}

}  // namespace yarnkit
