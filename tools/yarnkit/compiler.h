#pragma once
// The compiler of the adventure source language (docs/yarn-language.md):
// turns a source file into the world tables that WriteDatabase writes out.
#include <string>
#include <string_view>
#include <vector>

#include "world/source_map.h"
#include "world/world.h"

namespace yarnkit {

// An error, or a warning: a source that compiles but cannot work as written.
struct CompileError {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
  bool warning = false;
  // "file:line:column: message"
  std::string Text() const;
};

// Fills `world` from `source`; false with every error found (each with file,
// line and column) when the source cannot be compiled. Warnings are added to
// `errors` too, marked as such; they alone do not make the compile fail.
// With `map`, also fills the source map: entries' lines and the names.
bool Compile(std::string_view source, std::string_view fileName, yarn::World& world,
             std::vector<CompileError>& errors, yarn::SourceMap* map = nullptr);

}  // namespace yarnkit
