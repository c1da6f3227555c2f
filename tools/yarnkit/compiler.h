#pragma once
// The compiler of the adventure source language (docs/yarn-language.md):
// turns a source file into the world tables that WriteDatabase writes out.
#include <functional>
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

// Where the files a source includes come from. `include "rooms.yarn"` names
// a file beside the including one, inside the main file's folder;
// `include kit "standard.yarn"` one of the kit's library (`library`).
struct CompileInput {
  // Reads a file; false with "PATH: reason". Empty: read it from the disk.
  std::function<bool(const std::string& path, std::string& text, std::string& error)> read;
  std::string library;  // the kit's library folder; empty: KitLibraryFolder()
};

// What the compiler learnt of the names, for the language server: every
// declaration and every reference by name, in source order.
struct SourceName {
  std::string kind;  // room, item, message, flag, var, verb, noun, prep, adverb
  std::string name;
  int file = 0;  // index into CompileInfo::files
  int line = 0;
  int column = 0;
  std::string detail;  // declarations: a room's description, an item's name, a message's text (UTF-8)
};
struct CompileInfo {
  std::vector<std::string> files;  // the main file first, then each included file as it was named in errors
  std::vector<std::string> paths;  // the same files' paths on the disk, to open them
  std::vector<SourceName> declarations;
  std::vector<SourceName> references;
};

// The kit's library: $YARNKIT_LIBRARY, else share/yarnspin/library beside
// the installed program, else the source tree's data/library.
std::string KitLibraryFolder();
// How errors, the source map and the tools name a file of the kit's library:
// "kit:standard.yarn" for `include kit "standard.yarn"`, not its path.
std::string KitFileName(std::string_view name);

// Fills `world` from `source`; false with every error found (each with file,
// line and column) when the source cannot be compiled. Warnings are added to
// `errors` too, marked as such; they alone do not make the compile fail.
// With `map`, also fills the source map: entries' lines and the names.
// With `info`, also the names (filled even when the compile fails, as far as
// it got).
bool Compile(std::string_view source, std::string_view fileName, yarn::World& world,
             std::vector<CompileError>& errors, yarn::SourceMap* map = nullptr,
             const CompileInput* input = nullptr, CompileInfo* info = nullptr);

}  // namespace yarnkit
