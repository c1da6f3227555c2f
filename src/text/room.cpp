// Placeholder until this module is written.
#include "text/room.h"
#include "play/interpreter.h"

namespace yarn {
bool RoomIsLit(const Interpreter&) { return true; }
void DescribeRoom(Interpreter&) {}
}  // namespace yarn
