// The lint of yarnkit check: what the action table does with each room,
// item, flag, variable and picture, and what it never does.
#include "yarnkit/check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "engine/opcode_table.h"
#include "parser/word_lists.h"
#include "yarnkit/entry_model.h"
#include "yarnkit/entry_text.h"
#include "yarnkit/map.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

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

// The game as the findings read it.
struct Game {
  const yarn::World& world;
  const yarn::SourceMap& map;
  int lastRoom;
  int lastItem;
  int tableEnd;
  GameUse use;
};

void NoteCondition(const Condition& c, GameUse& use, std::set<int>& where) {
  if (c.rawGroup || c.opcode == yarn::COND_CONTROL) return;
  const yarn::ConditionInfo* info = yarn::FindCondition(c.opcode);
  if (info == nullptr) return;
  for (size_t g = 0; g < info->groups.size(); ++g) {
    const int v = g == 0 ? c.argument : c.argument2;
    const yarn::ArgKind kind = info->groups[g];
    if (kind == yarn::ArgKind::Item) use.itemsNamed.insert(v);
    if (kind == yarn::ArgKind::ItemFlag && !yarn::IsCommandArgument(v)) use.flagsTested.insert(v);
    if (kind == yarn::ArgKind::Var) use.varsTested.insert(v);
  }
  if (c.opcode == yarn::COND_IN_ROOM) where.insert(c.argument);
}

void NoteAction(const Action& a, GameUse& use, std::set<int>& targets) {
  const yarn::OpcodeInfo* info = yarn::FindOpcode(a.opcode);
  if (info == nullptr) return;
  const bool takes = info->Has(yarn::kTakesItems);
  int number = 0;  // the number a kStoresNumber action stores
  for (size_t i = 0; i < a.args.size() && i < info->args.size(); ++i) {
    const yarn::ArgKind kind = info->args[i];
    const yarn::ArgRole role = info->roles[i];
    const int v = a.args[i];
    switch (kind) {
      case yarn::ArgKind::Item:
        if (yarn::IsCommandArgument(v)) {
          if (takes) use.anyItemTaken = true;
        } else {
          use.itemsNamed.insert(v);
          if (takes || info->Has(yarn::kHandsItems)) use.itemsTaken.insert(v);
        }
        break;
      case yarn::ArgKind::Flag:
        if (yarn::Writes(role)) use.flagsSet.insert(v);
        if (yarn::Reads(role)) use.flagsTested.insert(v);
        break;
      case yarn::ArgKind::Var:
        if (yarn::Writes(role)) {
          use.varsSet.insert(v);
          if (info->Has(yarn::kStoresNumber)) {
            if (v == yarn::VAR_ROOM || v == yarn::VAR_LIMBO_ROOM) targets.insert(number);
          } else if (v == yarn::VAR_ROOM) {
            use.followsExits = true;
          }
        }
        if (yarn::Reads(role)) use.varsTested.insert(v);
        break;
      case yarn::ArgKind::Room:
        if (info->Has(yarn::kMovesPlayer)) targets.insert(v);
        break;
      case yarn::ArgKind::Number:
        number = v;
        if (info->Has(yarn::kShowsScene)) use.scenes.insert(v);
        break;
      default:
        break;
    }
  }
  if (info->Has(yarn::kIndirect)) use.indirect = true;
  if (info->Has(yarn::kKills)) use.dies = true;
  if (info->Has(yarn::kChangesRooms)) use.changesExits = true;
  if (info->Has(yarn::kWritesDark)) use.flagsSet.insert(yarn::FLAG_DARK);
  if (a.opcode == yarn::OP_DarkOn) use.darkOn = true;
  // dark_off, or a flag action that writes the dark flag other than setting it.
  if (a.opcode == yarn::OP_DarkOff) use.darkOff = true;
  for (size_t i = 0; i < a.args.size() && i < info->args.size(); ++i)
    if (info->args[i] == yarn::ArgKind::Flag && a.args[i] == yarn::FLAG_DARK &&
        yarn::Writes(info->roles[i]) && a.opcode != yarn::OP_SetFlag)
      use.darkOff = true;
  if (info->Has(yarn::kWritesFlag0)) use.flagsSet.insert(0);
}

}  // namespace

GameUse WhatEntriesDo(const std::vector<Entry>& entries) {
  GameUse use;
  for (const Entry& e : entries) {
    std::set<int> where, targets;
    for (const Condition& c : e.conditions) NoteCondition(c, use, where);
    for (const Action& a : e.actions) NoteAction(a, use, targets);
    if (!targets.empty()) use.moves.push_back({where, targets});
  }
  return use;
}

namespace {

bool RealRoom(const Game& g, int r) {
  if (!g.map.rooms.empty()) return g.map.rooms.count(r) != 0;
  return g.world.state.RoomTable[static_cast<size_t>(r)][yarn::ROOM_DESCRIPTION] != 0;
}

}  // namespace

// Rooms the player can reach: the start room, then every room an exit leads
// to (when the game moves by the exits) and every room an entry moves to
// whose in_room tests (if any) ask for a room already reached. Death sends
// the player to the limbo room, the last room at the start.
std::set<int> ReachableRooms(const yarn::World& world, const GameUse& use) {
  const int lastRoom = world.LastRoom();
  std::set<int> reached = {world.db.header.StartRoom};
  if (use.dies)
    reached.insert(world.state.Vars[yarn::VAR_LIMBO_ROOM] != 0 ? world.state.Vars[yarn::VAR_LIMBO_ROOM]
                                                               : world.db.header.MaxRoom);
  for (bool grew = true; grew;) {
    grew = false;
    if (use.followsExits)
      for (int r : std::set<int>(reached))
        if (r >= 0 && r <= lastRoom)
          for (int d = yarn::ROOM_NORTH; d <= yarn::ROOM_DOWN; ++d)
            grew = reached.insert(world.state.RoomTable[static_cast<size_t>(r)][static_cast<size_t>(d)])
                       .second ||
                   grew;
    for (const auto& [where, targets] : use.moves) {
      const bool possible = where.empty() || std::any_of(where.begin(), where.end(),
                                                         [&](int r) { return reached.count(r) != 0; });
      if (!possible) continue;
      for (int r : targets) grew = reached.insert(r).second || grew;
    }
  }
  return reached;
}

namespace {

// A room no exit and no goto that can run leads to. Nothing is said when the
// game both moves by the exits and rewrites them.
void UnreachableRooms(const Game& g, CheckReport& report) {
  if (g.use.followsExits && g.use.changesExits) return;
  const std::set<int> reached = ReachableRooms(g.world, g.use);
  for (int r = 1; r <= g.lastRoom; ++r)
    if (RealRoom(g, r) && reached.count(r) == 0)
      report.findings.push_back(
          Named("room", r, g.map.rooms) +
          (g.use.followsExits
               ? " cannot be reached: it is not the start room, and no exit and no goto that can run leads "
                 "there"
               : " cannot be reached: it is not the start room and no goto that can run leads there"));
}

// Items no condition or action names and no overlay shows, and items that
// never reach the player's hands: each item's findings together.
void ItemsNeverMentionedOrTaken(const Game& g, CheckReport& report) {
  const auto& db = g.world.db;
  std::set<int> overlaid;
  for (int o = 0; o <= std::min<int>(db.header.MaxPictureOverlay, yarn::kOverlayCapacity - 1); ++o)
    overlaid.insert(db.PictureOverlays[static_cast<size_t>(o)].item);
  for (int i = 0; i <= g.lastItem; ++i) {
    const std::string name = Named("item", i, g.map.items, db.ItemName[static_cast<size_t>(i)]);
    if (g.use.itemsNamed.count(i) == 0 && overlaid.count(i) == 0)
      report.findings.push_back(name + " is never mentioned: no condition or action names it");
    if (!g.use.anyItemTaken && g.use.itemsTaken.count(i) == 0 &&
        g.world.state.ItemLocation[static_cast<size_t>(i)] != yarn::ITEM_CARRIED)
      report.notes.push_back(name + " can never be taken: no take or carry names it");
  }
}

// Flags or variables set and never tested, tested and never set, or
// declared and never used; the ones the interpreter keeps itself are left
// out.
void SetOrTestedAlone(const char* kind, const std::set<int>& set, const std::set<int>& tested,
                      BuiltinNames builtins, const std::map<int, std::string>& names, int count,
                      CheckReport& report) {
  std::set<int> builtin;
  for (const BuiltinName& b : builtins) builtin.insert(b.number);
  for (const auto& [v, name] : names)
    if (builtin.count(v) == 0 && set.count(v) == 0 && tested.count(v) == 0)
      report.findings.push_back(Named(kind, v, names) + " is declared but never used");
  for (int v : set)
    if (v < count && builtin.count(v) == 0 && tested.count(v) == 0)
      report.findings.push_back(Named(kind, v, names) + " is set but never tested");
  for (int v : tested)
    if (v < count && builtin.count(v) == 0 && set.count(v) == 0)
      report.findings.push_back(Named(kind, v, names) + " is tested but never set");
}

void FlagsSetOrTestedAlone(const Game& g, CheckReport& report) {
  SetOrTestedAlone("flag", g.use.flagsSet, g.use.flagsTested, BuiltinFlags(), g.map.flags, yarn::kFlagCount,
                   report);
}

// Variables reached through another's value may be set or tested anywhere.
void VariablesSetOrTestedAlone(const Game& g, CheckReport& report) {
  if (g.use.indirect) return;
  SetOrTestedAlone("variable", g.use.varsSet, g.use.varsTested, BuiltinVars(), g.map.vars, yarn::kVarCount,
                   report);
}

// Darkness that dark_on switches on and nothing switches off.
void DarknessNeverEnds(const Game& g, CheckReport& report) {
  if (g.use.darkOn && !g.use.darkOff)
    report.findings.push_back(
        "dark_on is never undone: no entry runs dark_off or clears the dark flag, so the player stays in the "
        "dark");
}

// The direction (ROOM_NORTH..ROOM_DOWN) a command entry's verb, or else its
// noun, names; -1 for none.
int DirectionOf(const Entry& e, const yarn::World& world) {
  static const char* const kWords[] = {"NORTH", "SOUTH", "EAST", "WEST", "UP", "DOWN"};
  const auto& db = world.db;
  auto direction = [&](std::string_view entry) {
    for (int d = yarn::ROOM_NORTH; d <= yarn::ROOM_DOWN; ++d)
      if (yarn::ListHasWord(entry, kWords[d])) return d;
    return -1;
  };
  if (e.verb > 0 && e.verb <= std::min<int>(db.header.MaxVerb, yarn::kVerbCapacity - 1))
    if (const int d = direction(db.VerbWords[static_cast<size_t>(e.verb)]); d >= 0) return d;
  if (e.verb > 0 && e.noun > 0 && e.noun <= std::min<int>(db.header.MaxNoun, yarn::kNounCapacity - 1))
    return direction(db.NounWords[static_cast<size_t>(e.noun)]);
  return -1;
}

// In a game that moves the player by entries (not by the exits), the exits
// a room shows and the entries for the directions should agree: an exit no
// entry for its direction follows from its room (in any of the six
// directions: the player is shown it, whether or not an entry moves that way
// anywhere), and an entry for a
// direction that moves elsewhere than the room's exit that way.
void ExitsAndDirectionEntriesDisagree(const Game& g, const std::vector<TablePiece>& pieces,
                                      CheckReport& report) {
  if (g.use.followsExits) return;
  static const char* const kNames[] = {"north", "south", "east", "west", "up", "down"};
  struct Move {
    int direction;
    std::string where;  // "the entry on line 57", "the entry at rooms.yarn:4", "an entry"
    int to;
    std::set<int> from;
    bool death = false;  // follows an exit to the limbo room, but needs none
  };
  std::vector<Move> moves;
  auto entryAt = [&](int element) -> std::string {
    const yarn::SourcePlace at = g.map.PlaceOfElement(element);
    const std::string place = g.map.Place(at);
    if (place.empty()) return "an entry";
    return at.file == 0 ? "the entry on line " + std::to_string(at.line) : "the entry at " + place;
  };
  for (const TablePiece& p : pieces) {
    if (p.raw) continue;
    const int d = DirectionOf(p.entry, g.world);
    if (d < 0) continue;
    for (const Action& a : p.entry.actions) {
      const yarn::OpcodeInfo* info = yarn::FindOpcode(a.opcode);
      if (info == nullptr) continue;
      // A death in a direction is the way to the limbo room.
      if (info->Has(yarn::kKills)) {
        const int16_t limbo = g.world.state.Vars[yarn::VAR_LIMBO_ROOM];
        moves.push_back({d, entryAt(p.start), limbo != 0 ? limbo : g.world.db.header.MaxRoom,
                         RoomsAskedFor(p.entry), true});
      }
      if (!info->Has(yarn::kMovesPlayer)) continue;
      for (size_t i = 0; i < a.args.size() && i < info->args.size(); ++i)
        if (info->args[i] == yarn::ArgKind::Room) {
          moves.push_back({d, entryAt(p.start), a.args[i], RoomsAskedFor(p.entry)});
        }
    }
  }
  auto room = [&](int r) { return Named("room", r, g.map.rooms); };
  for (const Move& m : moves)
    for (int from : m.death ? std::set<int>{} : m.from) {
      if (from < 0 || from > g.lastRoom || !RealRoom(g, from)) continue;
      const int exit = g.world.state.RoomTable[static_cast<size_t>(from)][static_cast<size_t>(m.direction)];
      if (exit == m.to) continue;
      report.findings.push_back(
          m.where + " moves the player " + kNames[m.direction] + " from " + room(from) + " to " + room(m.to) +
          ", but " +
          (exit == 0 ? room(from) + " shows no exit " + kNames[m.direction]
                     : "its exit " + std::string(kNames[m.direction]) + " leads to " + room(exit)));
    }
  for (int r = 1; r <= g.lastRoom; ++r) {
    if (!RealRoom(g, r)) continue;
    for (int d = yarn::ROOM_NORTH; d <= yarn::ROOM_DOWN; ++d) {
      const int exit = g.world.state.RoomTable[static_cast<size_t>(r)][static_cast<size_t>(d)];
      if (exit == 0) continue;
      const bool followed = std::any_of(moves.begin(), moves.end(), [&](const Move& m) {
        return m.direction == d && m.to == exit && (m.from.empty() || m.from.count(r) != 0);
      });
      if (!followed)
        report.findings.push_back(room(r) + " shows an exit " + kNames[d] + " to " + room(exit) +
                                  ", but no " + kNames[d] + " entry moves the player there from it");
    }
  }
}

// Room pictures, overlays and scenes whose files are in none of `dirs`.
void MissingPictures(const Game& g, const std::vector<std::string>& dirs, CheckReport& report) {
  if (dirs.empty()) return;
  const auto& db = g.world.db;
  std::map<std::string, std::string> wanted;  // file -> what shows it
  for (int r = 1; r <= g.lastRoom; ++r) {
    const int picture = g.world.state.RoomTable[static_cast<size_t>(r)][yarn::ROOM_PICTURE];
    if (picture != 0 && RealRoom(g, r))
      wanted.emplace(PictureFile('R', picture), Named("room", r, g.map.rooms));
  }
  for (int o = 0; o <= std::min<int>(db.header.MaxPictureOverlay, yarn::kOverlayCapacity - 1); ++o) {
    const yarn::PictureOverlay& ov = db.PictureOverlays[static_cast<size_t>(o)];
    wanted.emplace(PictureFile('B', ov.picture),
                   "overlay " + std::to_string(o) + " of " + Named("item", ov.item, g.map.items));
  }
  for (int s : g.use.scenes) wanted.emplace(PictureFile('S', s), "show_scene " + std::to_string(s));
  for (const auto& [file, what] : wanted)
    if (!PictureExists(dirs, file))
      report.findings.push_back("picture " + file + ".PAK is missing (" + what + " shows it)");
}

// How full each table is; a finding for a table more than 90% full.
void TableUsage(const Game& g, CheckReport& report) {
  const auto& h = g.world.db.header;
  auto usage = [&](std::string_view table, int used, int capacity) {
    report.usage.push_back(std::string(table) + " " + std::to_string(used) + " of " +
                           std::to_string(capacity));
    if (used * 10 > capacity * 9)
      report.findings.push_back("the " + std::string(table) + " table is more than 90% full (" +
                                std::to_string(used) + " of " + std::to_string(capacity) + ")");
  };
  usage("room", g.lastRoom + 1, yarn::kRoomCapacity);
  usage("item", g.lastItem + 1, yarn::kItemCapacity);
  // The text tables from their list, each named in the singular.
  for (const yarn::TextTable& table : yarn::kTextTables) {
    const std::string_view record = table.record;
    usage(record.substr(0, record.size() - 1), h.*table.last + 1, table.capacity);
  }
  usage("overlay", h.MaxPictureOverlay + 1, yarn::kOverlayCapacity);
  usage("action", g.tableEnd, yarn::kActionTableCapacity);
}

}  // namespace

std::vector<TablePiece> GamePieces(const yarn::World& world) {
  const auto& db = world.db;
  const int tableEnd = std::min<int>(db.header.MaxActionWord + 1, yarn::kActionTableCapacity);
  return SplitTable(std::span(db.ActionTable.data(), static_cast<size_t>(std::max(0, tableEnd))));
}

std::vector<Entry> GameEntries(const yarn::World& world) {
  std::vector<Entry> entries;
  for (const TablePiece& p : GamePieces(world))
    if (!p.raw) entries.push_back(p.entry);
  return entries;
}

CheckReport CheckGame(const yarn::World& world, const yarn::SourceMap& map,
                      const std::vector<std::string>& pictureDirs) {
  const auto& h = world.db.header;
  const Game game{world,
                  map,
                  world.LastRoom(),
                  std::min<int>(h.MaxItem, yarn::kItemCapacity - 1),
                  std::min<int>(h.MaxActionWord + 1, yarn::kActionTableCapacity),
                  WhatEntriesDo(GameEntries(world))};
  CheckReport report;
  UnreachableRooms(game, report);
  ItemsNeverMentionedOrTaken(game, report);
  FlagsSetOrTestedAlone(game, report);
  VariablesSetOrTestedAlone(game, report);
  DarknessNeverEnds(game, report);
  ExitsAndDirectionEntriesDisagree(game, GamePieces(world), report);
  MissingPictures(game, pictureDirs, report);
  TableUsage(game, report);
  return report;
}

}  // namespace yarnkit
