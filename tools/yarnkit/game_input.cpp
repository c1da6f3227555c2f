// Loading a game for the tools that read it whole: from its source or from
// its database and source map.
#include "yarnkit/game_input.h"

#include <vector>

#include "yarnkit/compiler.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {

bool LoadGame(const std::string& path, yarn::World& world, yarn::SourceMap& map, std::string& error) {
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".yarn") == 0) {
    std::string text;
    if (!ReadWholeFile(path, text, error)) return false;
    std::vector<CompileError> errors;
    if (Compile(text, path, world, errors, &map)) return true;
    for (const CompileError& e : errors)
      if (!e.warning) {
        error = e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message;
        return false;
      }
    error = path + ": does not compile";
    return false;
  }
  if (!LoadDatabaseFile(path, world, error)) return false;
  map = yarn::SourceMap{};
  std::string text, bytes, ignored;
  if (ReadWholeFile(yarn::SourceMapName(path), text) && yarn::ParseSourceMap(text, map) &&
      ReadWholeFile(path, bytes, ignored) && yarn::SourceMapFits(map, bytes))
    return true;
  map = yarn::SourceMap{};  // none, or one of another build: its lines would be wrong
  return true;
}

}  // namespace yarnkit
