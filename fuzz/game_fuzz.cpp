// A whole game: a fuzzed database played with a fuzzed script. The input is
// the database text, a NUL, and the lines typed (the first one answers the
// columns question, so both screen modes are played). The run starts up,
// loads, plays and ends like the program does; it may end in a fatal error,
// but never outside the interpreter's own transfers. A few small picture
// files lie beside the database, so that picture mode draws.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_platform.h"
#include "play/run.h"
#include "support/picture_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [database, script] =
      yarn::fuzz::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
  yarn::fuzz::FuzzPlatform rig(script);
  auto& files = rig.files.files;
  files["YRN01A.DAT"] = std::string(database);
  files["S000.PAK"] = yarn::test::FillPak(0, 80, 0x55);
  files["R000.PAK"] = yarn::test::FillPak(160, 40, 0xAA);
  files["R001.PAK"] = yarn::test::FillPak(0, 80, 0xFF);
  files["B000.PAK"] = yarn::test::FillPak(400, 8, 0x1B);
  Run(*rig.in);
  return 0;
}
