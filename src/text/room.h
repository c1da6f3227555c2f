#pragma once
#include <string_view>

namespace yarn {
struct Interpreter;
struct World;
struct GameState;
// False when FLAG_DARK is set and no light source is in the room or carried.
bool RoomIsLit(const Interpreter& in);
// Describes the current room: description, items and exits.
void DescribeRoom(Interpreter& in);
// The room of `state` as the player would name it: the first words of its
// description (up to a full stop or comma, without a leading "*"); empty
// when the room or its description is outside the tables.
std::string_view RoomName(const World& world, const GameState& state);
}  // namespace yarn
