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

#include "world/loader.h"
#include "world/writer.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

bool SameTables(const yarn::World& a, const yarn::World& b) {
  return a.db == b.db && a.state.ItemLocation == b.state.ItemLocation &&
         a.state.ItemFlags == b.state.ItemFlags && a.state.RoomTable == b.state.RoomTable;
}

}  // namespace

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
