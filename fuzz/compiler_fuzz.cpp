// yarnkit's compiler on any source text: it either compiles or gives errors
// that say where. A source it compiles gives a database that the loader takes
// back as the very same tables, and that decompiles to a source compiling to
// them again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "world/loader.h"
#include "world/writer.h"
#include "yarnkit/compiler.h"
#include "yarnkit/decompiler.h"

using fuzz::Fail;
using fuzz::SameTables;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  auto world = std::make_unique<yarn::World>();
  std::vector<yarnkit::CompileError> errors;
  if (!yarnkit::Compile(source, "fuzz.yarn", *world, errors)) {
    bool said = false;
    for (const yarnkit::CompileError& e : errors) {
      if (e.line < 1 || e.column < 1 || e.message.empty()) Fail("an error without a place", e.Text());
      said = said || !e.warning;
    }
    if (!said) Fail("refused without an error", "");
    return 0;
  }
  const std::string written = yarn::WriteDatabase(*world);
  auto loaded = std::make_unique<yarn::World>();
  yarn::DatabaseError error;
  if (!yarn::ParseDatabase(written, *loaded, error))
    Fail("the loader refuses the compiled database", error.Text());
  if (!SameTables(*world, *loaded)) Fail("the compiled database reads back differently", written);

  const std::string decompiled = yarnkit::Decompile(*loaded, "FUZZ.DAT");
  auto again = std::make_unique<yarn::World>();
  errors.clear();
  if (!yarnkit::Compile(decompiled, "decompiled.yarn", *again, errors))
    Fail("the decompiled source does not compile", errors.empty() ? decompiled : errors.front().Text());
  if (!SameTables(*loaded, *again)) Fail("the decompiled source compiles to other tables", decompiled);
  return 0;
}
