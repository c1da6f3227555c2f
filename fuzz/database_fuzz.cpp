// The database loader on any text: it either fills the world within its
// capacities or refuses the text with a message. A text it accepts is written
// out again by the database writer, and reading that back must give the very
// same tables.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "world/loader.h"
#include "world/writer.h"

using fuzz::Fail;
using fuzz::SameTables;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto world = std::make_unique<yarn::World>();
  yarn::DatabaseError error;
  if (!yarn::ParseDatabase(text, *world, error)) {
    if (error.record.empty() || error.reason.empty() || error.line < 1)
      Fail("refused without saying where", "");
    return 0;
  }
  const std::string written = yarn::WriteDatabase(*world);
  auto again = std::make_unique<yarn::World>();
  if (!yarn::ParseDatabase(written, *again, error)) Fail("the written database is refused", error.Text());
  if (!SameTables(*world, *again)) Fail("the written database reads back differently", written);
  return 0;
}
