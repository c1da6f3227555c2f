#pragma once
namespace yarn {
struct Interpreter;
// False when FLAG_DARK is set and no light source is in the room or carried.
bool RoomIsLit(const Interpreter& in);
// Describes the current room: description, items and exits.
void DescribeRoom(Interpreter& in);
}  // namespace yarn
