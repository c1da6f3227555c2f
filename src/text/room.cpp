// The room description: the light test, the room's sentence continued by the
// items lying there, and the exits.
#include "text/room.h"

#include "core/engine_error.h"
#include "core/interpreter.h"
#include "text/items.h"
#include "text/output.h"
#include "text/text_line.h"
#include "world/world.h"

namespace yarn {

bool RoomIsLit(const Interpreter& in) {
  const GameState& state = in.world.state;
  if (state.Flags[FLAG_DARK] == 0) return true;
  const int16_t room = state.Vars[VAR_ROOM];
  for (int i = 0; i <= in.world.LastItem(); ++i) {
    const int16_t where = state.ItemLocation[static_cast<size_t>(i)];
    if ((where == room || where == ITEM_CARRIED) &&
        (state.ItemFlags[static_cast<size_t>(i)] & ITEM_FLAG_LIGHT) != 0)
      return true;
  }
  return false;
}

std::string_view RoomName(const World& world, const GameState& state) {
  const int16_t room = state.Vars[VAR_ROOM];
  if (!world.ValidRoom(room)) return {};
  const int index = MessageOfDescription(state.RoomTable[static_cast<size_t>(room)][ROOM_DESCRIPTION]);
  if (!world.ValidMessage(index)) return {};
  std::string_view name = world.db.Messages[static_cast<size_t>(index)];
  if (name.starts_with('*')) name.remove_prefix(1);
  name = name.substr(0, name.find_first_of(".,;!?"));
  constexpr size_t kLongest = 32;
  return name.substr(0, kLongest);
}

void DescribeRoom(Interpreter& in) {
  EndLine(in);
  if (!RoomIsLit(in)) {
    Print(in, "I can't see, its too dark.");
    return;
  }

  const int16_t room = in.Var(VAR_ROOM);
  if (!in.world.ValidRoom(room)) EngineError(in, "the current room is outside the room table");
  const std::string* description = in.world.RoomDescriptionText(room);
  if (description == nullptr) EngineError(in, "the room's description is outside the message table");

  const auto& exits = in.world.state.RoomTable[static_cast<size_t>(room)];
  int count = 0;
  for (size_t d = 0; d < kDirectionWords.size(); ++d)
    if (exits[d] != 0) ++count;

  // A description that starts with "*" is a sentence of its own.
  const bool own = !description->empty() && description->front() == '*';
  const std::string_view sentence =
      own ? std::string_view(*description).substr(1) : std::string_view(*description);

  // Without the printer echo the room's sentences are one text, as ListItems
  // makes its sentence one (see there): the description with the items
  // continuing it and the exits.
  if (!in.PrinterEcho) {
    TextLine line;
    if (!own) line.Add("I'm in a ");
    line.Add(sentence);
    const int items = CountItemsAt(in, room);
    bool whole = true;
    if (items == 0) {
      line.Add('.');
    } else {
      line.Add(", and I see here");
      whole = AppendItemList(in, line, room, items);
    }
    int listed = 0;
    for (size_t d = 0; d < kDirectionWords.size() && count != 0; ++d) {
      if (exits[d] == 0) continue;
      line.Add(listed == 0 ? (count == 1 ? " I see an exit " : " I see exits to the ") : " ");
      ++listed;
      line.Add(kDirectionWords[d]);
      line.Add(listed == count ? '.' : ',');
      if (listed == count - 1) line.Add(" and");
    }
    if (whole && line.Fits() && PrintsAsOneText(in, line)) {
      PrintLine(in, line);
      EndLine(in);
      return;
    }
    // An item that must be printed on its own, or a word that may be broken
    // over rows: the sentences one by one.
  }

  std::string& out = in.MessageOut;
  if (own) {
    out.assign(sentence);
  } else {
    out = "I'm in a ";
    out += sentence;
  }
  out += '.';
  PrintMessage(in);

  // The header's two backslashes take back the full stop and its blank, so
  // the items continue the room's sentence.
  ListItems(in, "\\\\, and I see here", room);

  if (count == 0) {
    EndLine(in);
    return;
  }

  int listed = 0;
  for (size_t d = 0; d < kDirectionWords.size(); ++d) {
    if (exits[d] == 0) continue;
    if (listed == 0) Print(in, count == 1 ? "I see an exit" : "I see exits to the");
    ++listed;
    out = kDirectionWords[d];
    out += ',';
    if (listed == count - 1) out += " and";
    PrintMessage(in);
  }
  Print(in, "\\\\.");
  EndLine(in);
}

}  // namespace yarn
