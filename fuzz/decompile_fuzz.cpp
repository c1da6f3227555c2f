// yarnkit's decompiler on every database the loader accepts: the source it
// writes compiles back to the very same tables.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/loader.h"
#include "yarnkit/compiler.h"
#include "yarnkit/decompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto world = std::make_unique<yarn::World>();
  yarn::DatabaseError error;
  if (!yarn::ParseDatabase(text, *world, error)) return 0;
  const std::string source = yarnkit::Decompile(*world, "FUZZ.DAT");
  auto compiled = std::make_unique<yarn::World>();
  std::vector<yarnkit::CompileError> errors;
  if (!yarnkit::Compile(source, "decompiled.yarn", *compiled, errors)) {
    std::fprintf(stderr, "the decompiled source does not compile: %s\n%s\n",
                 errors.empty() ? "" : errors.front().Text().c_str(), source.c_str());
    std::abort();
  }
  const yarn::World& a = *world;
  const yarn::World& b = *compiled;
  if (!(a.db == b.db && a.state.ItemLocation == b.state.ItemLocation &&
        a.state.ItemFlags == b.state.ItemFlags && a.state.RoomTable == b.state.RoomTable)) {
    std::fprintf(stderr, "the decompiled source compiles to other tables:\n%s\n", source.c_str());
    std::abort();
  }
  return 0;
}
