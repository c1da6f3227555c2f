// yarnkit's decompiler on every database the loader accepts: the source it
// writes compiles back to the very same tables.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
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
  // The error list is tested before front() is called, since front() on an empty vector is
  // undefined.
  if (!yarnkit::Compile(source, "decompiled.yarn", *compiled, errors))
    fuzz::Fail("the decompiled source does not compile",
               (errors.empty() ? std::string() : errors.front().Text()) + "\n" + source);
  // Compares the database, item locations, item flags and room table; other state is not checked.
  if (!fuzz::SameTables(*world, *compiled))
    fuzz::Fail("the decompiled source compiles to other tables", "\n" + source);
  return 0;
}
