// The restore check, from both sides, on the fixture game.
//
// First the input as a state the game could be in: its bytes give every
// saved value (any 16-bit number, exits, item locations and descriptions
// far outside the tables included), with only what every started game holds
// made so: a current room among the game's rooms and an addressee that names
// a message. The game's own save of that state must restore, exactly.
//
// Then the input as a save file: the restore either takes the file's values,
// all of them and only a state a game can hold, or refuses it and changes
// nothing.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fixture_game.h"
#include "fuzz_checks.h"
#include "fuzz_platform.h"
#include "save/save.h"
#include "world/field_reader.h"

namespace {

using yarn::GameState;

// The saved values of `state` in file order, as the save file lists them.
template <typename State, typename Visit>
bool ForEachSaved(const yarn::World& world, State& state, Visit&& visit) {
  if (!visit(state.AddresseeCode)) return false;
  for (int i = 0; i <= world.LastItem(); ++i)
    if (!visit(state.ItemLocation[static_cast<size_t>(i)]) || !visit(state.ItemFlags[static_cast<size_t>(i)]))
      return false;
  for (size_t i = 0; i < yarn::kFlagCount; ++i)
    if (!visit(state.Flags[i]) || !visit(state.Vars[i])) return false;
  for (int r = 0; r <= world.LastRoom(); ++r)
    for (int c = 0; c < yarn::kSavedRoomColumns; ++c)
      if (!visit(state.RoomTable[static_cast<size_t>(r)][static_cast<size_t>(c)])) return false;
  return true;
}

bool AGameCanHold(const yarn::World& world, const GameState& s) {
  const int room = s.Vars[yarn::VAR_ROOM];
  return room >= 1 && room <= world.LastRoom() && world.ValidMessage(yarn::MessageOfCode(s.AddresseeCode));
}

// A fixture game at its start, ready to answer the area questions with A.
struct Game {
  yarn::fuzz::FuzzPlatform rig{"A\nA\nA\nA\n"};
  yarn::Interpreter& in = *rig.in;
  Game() {
    yarn::fuzz::BuildFixtureWorld(in.world);
    in.world.ApplyStartState();
  }
};

void ReachableStatesRestore(const uint8_t* data, size_t size) {
  Game game;
  yarn::World& world = game.in.world;
  const GameState start = world.state;
  size_t at = 0;
  ForEachSaved(world, world.state, [&](int16_t& value) {
    if (at + 2 <= size) {
      value = static_cast<int16_t>(data[at] | (data[at + 1] << 8));
      at += 2;
    }
    return true;
  });
  GameState& s = world.state;
  const int rooms = world.LastRoom();
  s.Vars[yarn::VAR_ROOM] = static_cast<int16_t>(1 + (static_cast<uint16_t>(s.Vars[yarn::VAR_ROOM]) % rooms));
  if (!world.ValidMessage(yarn::MessageOfCode(s.AddresseeCode)))
    s.AddresseeCode = static_cast<int16_t>(static_cast<uint16_t>(s.AddresseeCode) %
                                           yarn::kFirstHighMessageCode % (yarn::kLastLowMessageCode + 1));
  const GameState reached = s;
  yarn::SaveGame(game.in);
  world.state = start;
  yarn::RestoreDialogue(game.in);
  if (!(world.state == reached)) fuzz::Fail("a state the game can reach", "its own save did not restore");
}

void AnyFileRestoresOrChangesNothing(const uint8_t* data, size_t size) {
  Game game;
  yarn::World& world = game.in.world;
  const std::string file(reinterpret_cast<const char*>(data), size);
  game.rig.files.files["SAVEGA.DAT"] = file;
  const GameState before = world.state;

  // What the file says, read as the save format lists it.
  GameState fromFile = before;
  yarn::FieldReader reader(file);
  const bool whole = ForEachSaved(world, fromFile, [&reader](int16_t& value) {
    return reader.ReadNumber(value) == yarn::FieldError::None;
  });

  yarn::RestoreDialogue(game.in);
  if (world.state == before) return;
  if (!whole) fuzz::Fail("a file that is not a whole save", "changed the game");
  if (!AGameCanHold(world, world.state)) fuzz::Fail("a restored state", "no game can hold it");
  if (!(world.state == fromFile)) fuzz::Fail("a restored state", "differs from the file's values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReachableStatesRestore(data, size);
  AnyFileRestoresOrChangesNothing(data, size);
  return 0;
}
