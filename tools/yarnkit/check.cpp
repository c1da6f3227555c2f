// The lint of yarnkit check: what the action table does with each room,
// item, flag, variable and picture, and what it never does.
#include "yarnkit/check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "engine/opcode_table.h"
#include "yarnkit/entry_model.h"
#include "yarnkit/entry_text.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

// How an action uses its flag and variable arguments: r read, w written,
// b both; one letter per argument, '-' for the others.
const std::map<int, std::string>& ValueRoles() {
  // The position in the string is the position of the argument, so "rww" for OP_Divide reads the
  // first argument and writes the second and third. CheckGame takes 'r' for an action that is not
  // listed here, so a new action that writes a flag or variable needs an entry, or its writes
  // count as reads.
  static const std::map<int, std::string> roles = {
      {yarn::OP_SetFlag, "w"},      {yarn::OP_ClearFlag, "w"},     {yarn::OP_CopyFlag, "rw"},
      {yarn::OP_SwapCounter, "b"},  {yarn::OP_SetVar, "-w"},       {yarn::OP_AddVar, "-w"},
      {yarn::OP_SubtractVar, "-w"}, {yarn::OP_ClearVar, "w"},      {yarn::OP_CopyVar, "rw"},
      {yarn::OP_SwapVars, "bb"},    {yarn::OP_AddVars, "rw"},      {yarn::OP_MultiplyVars, "rw"},
      {yarn::OP_Divide, "rww"},     {yarn::OP_AndVars, "rw"},      {yarn::OP_OrVars, "rw"},
      {yarn::OP_XorVars, "rw"},     {yarn::OP_AbsVar, "w"},        {yarn::OP_NegateVar, "w"},
      {yarn::OP_RandomVar, "w"},    {yarn::OP_PrintVar, "r"},      {yarn::OP_PauseVar, "r"},
      {yarn::OP_GetIndirect, "wr"}, {yarn::OP_SetIndirect, "rr"},  {yarn::OP_SetVarWord, "-w"},
      {yarn::OP_GetLocation, "-w"}, {yarn::OP_GetRoomCell, "wrr"}, {yarn::OP_SetRoomCell, "rrr"},
  };
  return roles;
}

// With number 12 and a name "hut" in the map this gives "room 12 (hut)". The name in the map wins
// over the fallback, and with neither the number stands alone.
std::string Named(const char* kind, int number, const std::map<int, std::string>& names,
                  const std::string& fallback = "") {
  std::string out = std::string(kind) + " " + std::to_string(number);
  auto it = names.find(number);
  if (it != names.end())
    out += " (" + it->second + ")";
  else if (!fallback.empty())
    out += " (" + fallback + ")";
  return out;
}

std::string PictureFile(char letter, int number) {
  char name[16];
  // The double remainder keeps the number in 0..999, because % keeps the sign in C++: -5 gives -5,
  // then 995, then 995. 1007 gives 7, so the name is "R007".
  std::snprintf(name, sizeof name, "%c%03d", letter, ((number % 1000) + 1000) % 1000);
  return name;
}

bool PictureExists(const std::vector<std::string>& dirs, const std::string& name) {
  namespace fs = std::filesystem;
  for (const std::string& dir : dirs) {
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception, and the search goes on with the next one.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
      std::string file = e.path().filename().string();
      // The file name on disk is raised to upper case before the comparison, so "r007.png" is
      // found for "R007". The name passed in must be in upper case already.
      for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (file == name + ".PAK" || file == name + ".PNG") return true;
    }
  }
  return false;
}

}  // namespace

CheckReport CheckGame(const yarn::World& world, const yarn::SourceMap& map,
                      const std::vector<std::string>& pictureDirs) {
  CheckReport report;
  const auto& db = world.db;
  const auto& h = db.header;
  const int lastRoom = world.LastRoom();
  // The header's last index is cut to the capacity, since it is used below to index the item
  // arrays.
  const int lastItem = std::min<int>(h.MaxItem, yarn::kItemCapacity - 1);
  std::vector<Entry> entries;
  // MaxActionWord is the last index, hence the + 1 for a count. A negative count becomes 0 before
  // the cast to size_t, which would otherwise make it huge.
  const int tableEnd = std::min<int>(h.MaxActionWord + 1, yarn::kActionTableCapacity);
  for (const TablePiece& p :
       SplitTable(std::span(db.ActionTable.data(), static_cast<size_t>(std::max(0, tableEnd)))))
    if (!p.raw) entries.push_back(p.entry);

  // ---- what the entries do
  std::set<int> itemsNamed, itemsTaken, flagsSet, flagsTested, varsSet, varsTested, scenes;
  // These switch off findings that the table cannot settle: a take of an item not fixed in the
  // table may take any item, and an indirect access may touch any variable.
  bool anyItemTaken = false, indirect = false, dies = false;
  // A game that copies a value into the current room moves by the exits.
  bool followsExits = false;
  bool changesExits = false;  // set_room_cell: exits the table does not show
  // Rooms an entry moves the player to, and the rooms its in_room tests ask for.
  std::vector<std::pair<std::set<int>, std::set<int>>> moves;
  for (const Entry& e : entries) {
    std::set<int> where, targets;
    for (const Condition& c : e.conditions) {
      if (c.rawGroup || c.opcode == yarn::COND_CONTROL) continue;
      const yarn::ConditionInfo* info = yarn::FindCondition(c.opcode);
      if (info == nullptr) continue;
      // Each letter in groups gives the kind of one argument: the first belongs to argument, a
      // later one to argument2.
      for (size_t g = 0; g < info->groups.size(); ++g) {
        const int v = g == 0 ? c.argument : c.argument2;
        const char kind = info->groups[g];
        if (kind == 'i') itemsNamed.insert(v);
        // A command argument is no fixed flag number, so it must not count as a test of the flag
        // with that number.
        if (kind == 'g' && !yarn::IsCommandArgument(v)) flagsTested.insert(v);
        if (kind == 'v') varsTested.insert(v);
      }
      // Rooms from several in_room tests of one entry are collected as alternatives: reaching one
      // of them is enough for the entry's moves to count below.
      if (info->name == "in_room") where.insert(c.argument);
    }
    for (const Action& a : e.actions) {
      const yarn::OpcodeInfo* info = yarn::FindOpcode(a.opcode);
      if (info == nullptr) continue;
      auto roles = ValueRoles().find(a.opcode);
      for (size_t i = 0; i < a.args.size() && i < info->args.size(); ++i) {
        const char kind = info->args[i];
        const int v = a.args[i];
        // An action without roles, or an argument past the end of its role string, counts as a
        // read.
        const char role = roles != ValueRoles().end() && i < roles->second.size() ? roles->second[i] : 'r';
        if (kind == 'i') {
          if (yarn::IsCommandArgument(v)) {
            if (a.opcode == yarn::OP_Take || a.opcode == yarn::OP_Carry) anyItemTaken = true;
          } else {
            itemsNamed.insert(v);
            if (a.opcode == yarn::OP_Take || a.opcode == yarn::OP_Carry ||
                a.opcode == yarn::OP_SwapLocations || a.opcode == yarn::OP_PutWith)
              itemsTaken.insert(v);
          }
        }
        if (kind == 'f') {
          if (role == 'w' || role == 'b') flagsSet.insert(v);
          if (role == 'r' || role == 'b') flagsTested.insert(v);
        }
        if (kind == 'v') {
          // SetVar carries its room number in the table and is handled as a plain move below.
          // Another write to the room variable has a target that is not known here, so the exits
          // are followed instead.
          if ((role == 'w' || role == 'b') && v == yarn::VAR_ROOM && a.opcode != yarn::OP_SetVar)
            followsExits = true;
          if (role == 'w' || role == 'b') varsSet.insert(v);
          if (role == 'r' || role == 'b') varsTested.insert(v);
        }
      }
      if (a.opcode == yarn::OP_GetIndirect || a.opcode == yarn::OP_SetIndirect) indirect = true;
      if (a.opcode == yarn::OP_Die) dies = true;
      if (a.opcode == yarn::OP_SetRoomCell) changesExits = true;
      // The dark actions and the flag 0 actions change a flag without naming it in an argument, so
      // the loop over the arguments cannot see it.
      if (a.opcode == yarn::OP_DarkOn || a.opcode == yarn::OP_DarkOff) flagsSet.insert(yarn::FLAG_DARK);
      if (a.opcode == yarn::OP_SetFlag0 || a.opcode == yarn::OP_ClearFlag0) flagsSet.insert(0);
      if (a.opcode == yarn::OP_GoTo && !a.args.empty()) targets.insert(a.args[0]);
      // SetVar has the value first and the variable second. Putting 7 into the room variable is a
      // move to room 7, and putting it into the limbo room variable counts as one too.
      if (a.opcode == yarn::OP_SetVar && a.args.size() == 2 &&
          (a.args[1] == yarn::VAR_ROOM || a.args[1] == yarn::VAR_LIMBO_ROOM))
        targets.insert(a.args[0]);
      if (a.opcode == yarn::OP_ShowScene && !a.args.empty()) scenes.insert(a.args[0]);
    }
    if (!targets.empty()) moves.push_back({where, targets});
  }

  // ---- rooms the player can reach: the start room, then every room an entry
  // moves to whose in_room tests (if any) ask for a room already reached.
  // Death sends the player to the limbo room, the last room at the start.
  std::set<int> reached = {h.StartRoom};
  // Only a game with a die action gets the limbo room as a second starting point. A zero in the
  // variable means the last room of the table.
  if (dies)
    reached.insert(world.state.Vars[yarn::VAR_LIMBO_ROOM] != 0 ? world.state.Vars[yarn::VAR_LIMBO_ROOM]
                                                               : h.MaxRoom);
  // The rounds go on until one adds no room. With the moves 5 to 9 and then 1 to 5 and start room
  // 1, the first round adds 5, the second adds 9 and the third ends the loop.
  for (bool grew = true; grew;) {
    grew = false;
    // The loop walks a copy, so rooms added now have their exits followed in the next round. The
    // range test is needed because a goto can put a number outside the room table into the set.
    if (followsExits)
      for (int r : std::set<int>(reached))
        if (r >= 0 && r <= lastRoom)
          for (int d = 0; d < 6; ++d)
            grew = reached.insert(world.state.RoomTable[static_cast<size_t>(r)][static_cast<size_t>(d)])
                       .second ||
                   grew;
    for (const auto& [where, targets] : moves) {
      const bool possible = where.empty() || std::any_of(where.begin(), where.end(),
                                                         [&](int r) { return reached.count(r) != 0; });
      if (!possible) continue;
      // The insert must stand to the left of ||. The other way round, it would be skipped once
      // grew is true, and further targets would be lost in that round.
      for (int r : targets) grew = reached.insert(r).second || grew;
    }
  }
  // With a source map a room is real if it was declared; without one, if it has a description.
  // Empty rows between numbered rooms thus give no findings.
  auto realRoom = [&](int r) {
    if (!map.rooms.empty()) return map.rooms.count(r) != 0;
    return world.state.RoomTable[static_cast<size_t>(r)][yarn::ROOM_DESCRIPTION] != 0;
  };
  // Room 0 is left out. If the game moves by exits and also rewrites them, the exits in the table
  // prove nothing, so no room is reported.
  for (int r = 1; r <= lastRoom && !(followsExits && changesExits); ++r)
    if (realRoom(r) && reached.count(r) == 0)
      report.findings.push_back(
          Named("room", r, map.rooms) +
          (followsExits
               ? " cannot be reached: it is not the start room, and no exit and no goto that can run leads "
                 "there"
               : " cannot be reached: it is not the start room and no goto that can run leads there"));

  // ---- items
  std::set<int> overlaid;
  // An item shown by a picture overlay counts as mentioned, even if no entry names it.
  for (int o = 0; o <= std::min<int>(h.MaxPictureOverlay, yarn::kOverlayCapacity - 1); ++o)
    overlaid.insert(db.PictureOverlays[static_cast<size_t>(o)].item);
  for (int i = 0; i <= lastItem; ++i) {
    const std::string name = Named("item", i, map.items, db.ItemName[static_cast<size_t>(i)]);
    if (itemsNamed.count(i) == 0 && overlaid.count(i) == 0)
      report.findings.push_back(name + " is never mentioned: no condition or action names it");
    // An item carried from the start needs no take, so it is not reported.
    if (!anyItemTaken && itemsTaken.count(i) == 0 &&
        world.state.ItemLocation[static_cast<size_t>(i)] != yarn::ITEM_CARRIED)
      report.findings.push_back(name + " can never be taken: no take or carry names it");
  }

  // ---- flags and variables the game keeps itself
  std::set<int> builtinFlags, builtinVars;
  for (const BuiltinName& b : BuiltinFlags()) builtinFlags.insert(b.number);
  for (const BuiltinName& b : BuiltinVars()) builtinVars.insert(b.number);
  // Compares the two sets in both directions. A number that the game keeps itself is skipped, as
  // it may be set or tested outside the table, and so is a number at or above count.
  auto values = [&](const char* kind, const std::set<int>& set, const std::set<int>& tested,
                    const std::set<int>& builtin, const std::map<int, std::string>& names, int count) {
    for (int v : set)
      if (v < count && builtin.count(v) == 0 && tested.count(v) == 0)
        report.findings.push_back(Named(kind, v, names) + " is set but never tested");
    for (int v : tested)
      if (v < count && builtin.count(v) == 0 && set.count(v) == 0)
        report.findings.push_back(Named(kind, v, names) + " is tested but never set");
  };
  values("flag", flagsSet, flagsTested, builtinFlags, map.flags, yarn::kFlagCount);
  if (!indirect) values("variable", varsSet, varsTested, builtinVars, map.vars, yarn::kVarCount);

  // ---- pictures the game shows
  if (!pictureDirs.empty()) {
    // emplace keeps the first user of a file, so a picture shared by rooms 3 and 8 is looked up
    // once and reported for room 3.
    std::map<std::string, std::string> wanted;  // file -> what shows it
    for (int r = 1; r <= lastRoom; ++r) {
      const int picture = world.state.RoomTable[static_cast<size_t>(r)][yarn::ROOM_PICTURE];
      // Picture 0 means that the room has none.
      if (picture != 0 && realRoom(r)) wanted.emplace(PictureFile('R', picture), Named("room", r, map.rooms));
    }
    for (int o = 0; o <= std::min<int>(h.MaxPictureOverlay, yarn::kOverlayCapacity - 1); ++o) {
      const yarn::PictureOverlay& ov = db.PictureOverlays[static_cast<size_t>(o)];
      wanted.emplace(PictureFile('B', ov.picture),
                     "overlay " + std::to_string(o) + " of " + Named("item", ov.item, map.items));
    }
    for (int s : scenes) wanted.emplace(PictureFile('S', s), "show_scene " + std::to_string(s));
    for (const auto& [file, what] : wanted)
      if (!PictureExists(pictureDirs, file))
        report.findings.push_back("picture " + file + ".PAK is missing (" + what + " shows it)");
  }

  // ---- how full the tables are
  auto usage = [&](const char* table, int used, int capacity) {
    report.usage.push_back(std::string(table) + " " + std::to_string(used) + " of " +
                           std::to_string(capacity));
    // Whole numbers avoid rounding: with a capacity of 100, 90 used gives 900 > 900 and no
    // finding, while 91 gives 910 > 900 and one.
    if (used * 10 > capacity * 9)
      report.findings.push_back(std::string("the ") + table + " table is more than 90% full (" +
                                std::to_string(used) + " of " + std::to_string(capacity) + ")");
  };
  // The header holds last indexes, so each gets + 1 to become a count; tableEnd is a count
  // already.
  usage("room", lastRoom + 1, yarn::kRoomCapacity);
  usage("item", lastItem + 1, yarn::kItemCapacity);
  usage("message", h.MaxMessage + 1, yarn::kMessageCapacity);
  usage("verb", h.MaxVerb + 1, yarn::kVerbCapacity);
  usage("noun", h.MaxNoun + 1, yarn::kNounCapacity);
  usage("preposition", h.MaxPreposition + 1, yarn::kPrepositionCapacity);
  usage("adverb", h.MaxAdverb + 1, yarn::kAdverbCapacity);
  usage("substitution", h.MaxSubstitution + 1, yarn::kSubstitutionCapacity);
  usage("overlay", h.MaxPictureOverlay + 1, yarn::kOverlayCapacity);
  usage("action", tableEnd, yarn::kActionTableCapacity);
  return report;
}

}  // namespace yarnkit
