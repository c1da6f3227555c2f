// The world's rules over its tables: message codes, room descriptions, the
// free text space, and the state at the start of a game.
#include "world/world.h"

#include "util/int16.h"

namespace yarn {

const std::string* World::MessageText(int code) const {
  // Codes 52 to 127 must be refused before the conversion: 100 would become index 24 and pass
  // ValidMessage as a real message.
  if (code < 1 || (code > kLastLowMessageCode && code < kFirstHighMessageCode)) return nullptr;
  const int index = MessageOfCode(code);
  return ValidMessage(index) ? &db.Messages[static_cast<size_t>(index)] : nullptr;
}

const std::string* World::AddresseeText() const {
  // No gap test here, unlike MessageText: code 0, the start value, reads Messages[0], and 60 gives
  // -16, hence nullptr.
  const int index = MessageOfCode(state.AddresseeCode);
  return ValidMessage(index) ? &db.Messages[static_cast<size_t>(index)] : nullptr;
}

const std::string* World::RoomDescriptionText(int room) const {
  if (!ValidRoom(room)) return nullptr;
  // A description code of 128 names Messages[52]; one below 76 gives a negative index, which
  // ValidMessage turns into nullptr.
  const int index = MessageOfDescription(state.RoomTable[static_cast<size_t>(room)][ROOM_DESCRIPTION]);
  return ValidMessage(index) ? &db.Messages[static_cast<size_t>(index)] : nullptr;
}

void World::ResetForLoad(bool graphicsMode) {
  state.Flags.fill(0);
  state.Vars.fill(0);
  if (graphicsMode) state.Flags[FLAG_PICTURES_ON] = kTrue;
}

// Needs the header already read, and must follow ResetForLoad, which would zero these variables
// again.
void World::ApplyStartState() {
  const DatabaseHeader& h = db.header;
  state.Vars[VAR_MAX_ITEM] = h.MaxItem;
  state.Vars[VAR_ROOM] = h.StartRoom;
  state.Vars[VAR_TREASURE_ROOM] = h.InitialTreasureRoom;
  state.Vars[VAR_CARRY_LIMIT] = h.InitialCarryLimit;
  // The last room of the table serves as limbo.
  state.Vars[VAR_LIMBO_ROOM] = h.MaxRoom;
  state.Flags[FLAG_DARK] = kFalse;
  state.AddresseeCode = 0;
}

long World::TextBytesFree() const {
  long used = static_cast<long>(db.header.DatabaseId.size());
  // Starts at 1 for the DatabaseId.
  long slots = 1;
  auto count = [&used, &slots](const auto& texts) {
    for (const std::string& text : texts) used += static_cast<long>(text.size());
    // Counts the whole capacity, not just the loaded entries: 1012 slots in all, so 258060 bytes
    // when every text is empty.
    slots += static_cast<long>(texts.size());
  };
  for (const TextTable& table : kTextTables) count(db.Texts(table.id));
  count(db.ItemName);
  return slots * kMaxTextLength - used;
}

std::string World::TextBytesFreeLine() const {
  std::string line(kTextBytesFreeLabel);
  AppendNumberText(line, TextBytesFree());
  line += ' ';
  return line;
}

}  // namespace yarn
