// A saved game of any content, restored into the fixture game. First the
// reader alone: whatever state it leaves (the restored one, or the old one
// when it refuses the file), saving that and restoring the save gives the
// very same state. Then the whole program: the game's opening restores the
// file and a few commands are played on whatever it restored (rooms, items,
// exits, descriptions and variables outside their tables included), in
// picture mode.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fixture_game.h"
#include "fuzz_platform.h"
#include "play/run.h"
#include "save/save.h"
#include "support/picture_bodies.h"

namespace {

const std::string& FixtureText() {
  static const std::string text = yarn::fuzz::FixtureDatabaseText();
  return text;
}

void CheckRoundTrip(const std::string& save) {
  using namespace yarn;
  fuzz::FuzzPlatform rig("A\nB\nB\n");
  Interpreter& in = *rig.in;
  rig.files.files["SAVEGA.DAT"] = save;
  fuzz::BuildFixtureWorld(in.world);
  in.world.ApplyStartState();
  const GameState before = in.world.state;

  RestoreDialogue(in);
  const GameState restored = in.world.state;
  SaveGame(in);
  in.world.state = before;
  RestoreDialogue(in);
  if (!(in.world.state == restored)) {
    std::fprintf(stderr, "a restored game saved and restored again differs\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string save(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(save);

  yarn::fuzz::FuzzPlatform rig("40\nA\nlook\ni\ngo north\nget lamp\ndrop book\ngo south\nsave\nC\nlook\n");
  rig.files.files["YRN01A.DAT"] = FixtureText();
  rig.files.files["SAVEGA.DAT"] = save;
  rig.files.files["R001.PAK"] = yarn::test::FillPak(0, 80, 0xFF);
  rig.files.files["B000.PAK"] = yarn::test::FillPak(400, 8, 0x1B);
  Run(*rig.in);
  return 0;
}
