// yarnkit map: the rooms and the ways between them, read from the room
// table and, through the opcode table's kinds, roles and effects, from the
// entries that move the player or change the exits.
#include "yarnkit/map.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "engine/opcode_table.h"
#include "yarnkit/check.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {

namespace {

// Builds a graph of rooms and ways from the loaded world, then prints it as DOT or plain text, or
// has graphviz draw it. BuildMap collects the table's exits first, adds what WaysOfEntry finds in
// each entry, sorts the ways, and then marks the rooms Reached can get to. The printers only read
// the finished GameMap. Throughout, room 0 as a way's start means any room, and a direction is a
// room table column that also indexes the names below, so their order must match the columns from
// ROOM_NORTH to ROOM_DOWN.
const char* const kDirections[] = {"north", "south", "east", "west", "up", "down"};

// When the source map names rooms, only those count; without names, a room is real if its
// description cell is not 0.
bool RealRoom(const yarn::World& world, const yarn::SourceMap& map, int r) {
  if (!map.rooms.empty()) return map.rooms.count(r) != 0;
  return world.state.RoomTable[static_cast<size_t>(r)][yarn::ROOM_DESCRIPTION] != 0;
}

// What one entry does to the ways: it follows the values its own number
// stores put into variables, as the demo's set_var ...; set_room_cell does.
struct EntryWays {
  std::vector<MapWay> ways;
  bool unknownCell = false;  // a room table cell whose place or value the entry does not give
};

// Walks the actions in order, since a room cell write takes its operands from variables stored
// earlier in the same entry. If those hold 5, the north column and 9, the result is an Opened way
// north from 5 to 9, plus a Closed way to 7 if the table had 7 there.
EntryWays WaysOfEntry(const Entry& e, const yarn::World& world, int line) {
  EntryWays out;
  const std::set<int> from = RoomsAskedFor(e);
  std::map<int, int> known;  // variable -> the number the entry stored in it
  auto add = [&](WayKind kind, int to, int direction, int fromRoom) {
    out.ways.push_back(MapWay{fromRoom, to, direction, kind, line, {}, false});
  };
  auto fromEach = [&](WayKind kind, int to) {
    // An entry that asks for no room gives one way from 0; otherwise each room asked for gets its
    // own.
    if (from.empty()) add(kind, to, -1, 0);
    for (int r : from) add(kind, to, -1, r);
  };
  for (const Action& a : e.actions) {
    const yarn::OpcodeInfo* info = yarn::FindOpcode(a.opcode);
    // The argument kinds and roles are read by the same index as the arguments, so an unknown
    // opcode or a differing count must be skipped here.
    if (info == nullptr || a.args.size() != info->args.size()) continue;
    int number = 0;
    for (size_t i = 0; i < a.args.size(); ++i) {
      const yarn::ArgKind kind = info->args[i];
      // A stored number is the last Number argument before the variable in the same action, so
      // this relies on the number coming first.
      if (kind == yarn::ArgKind::Number) number = a.args[i];
      if (kind == yarn::ArgKind::Room && info->Has(yarn::kMovesPlayer)) fromEach(WayKind::Goto, a.args[i]);
      if (kind != yarn::ArgKind::Var || !yarn::Writes(info->roles[i])) continue;
      if (info->Has(yarn::kStoresNumber)) {
        known[a.args[i]] = number;
        // Storing a number in the player's room variable moves the player just as a goto does.
        if (a.args[i] == yarn::VAR_ROOM) fromEach(WayKind::Goto, number);
      } else {
        // A write that gives no plain number makes the old value stale; keeping it would draw a
        // way from a wrong cell.
        known.erase(a.args[i]);
      }
    }
    if (info->Has(yarn::kKills)) {
      // A dead player goes to the limbo room, or to the highest room number when that variable is
      // 0.
      const int16_t limbo = world.state.Vars[yarn::VAR_LIMBO_ROOM];
      fromEach(WayKind::Death, limbo != 0 ? limbo : world.db.header.MaxRoom);
    }
    // The room table's cell (room a, column b) = c.
    if (info->Has(yarn::kChangesRooms) && a.args.size() == 3) {
      int v[3];
      bool all = true;
      for (size_t i = 0; i < 3; ++i) {
        auto it = known.find(a.args[i]);
        // Once one operand is unknown, all stays false, so the iterator is not read and the entry
        // is only flagged.
        all = all && it != known.end();
        v[i] = all ? it->second : 0;
      }
      if (!all) {
        out.unknownCell = true;
      } else if (v[1] >= yarn::ROOM_NORTH && v[1] <= yarn::ROOM_DOWN && world.ValidRoom(v[0])) {
        if (v[2] != 0) add(WayKind::Opened, v[2], v[1], v[0]);
        // The old exit comes from the table as loaded, not from earlier writes. Writing 0 only
        // closes it, and writing the same room again closes nothing.
        const int old = world.state.RoomTable[static_cast<size_t>(v[0])][static_cast<size_t>(v[1])];
        if (old != 0 && old != v[2]) add(WayKind::Closed, old, v[1], v[0]);
      }
    }
  }
  return out;
}

// The rooms a player can come to from the start: by the exits (when the game
// moves by them, including those entries open; otherwise by those a goto
// moves along), and by every goto and death
// whose in_room tests ask for a room already reached.
std::set<int> Reached(const GameMap& m, int start) {
  // Repeats passes until one adds nothing, so the order of the ways does not matter: with 2 to 3
  // listed before 1 to 2 and start 1, the first pass adds 2, the second adds 3 and the third ends
  // it.
  std::set<int> reached = {start};
  for (bool grew = true; grew;) {
    grew = false;
    for (const MapWay& w : m.ways) {
      if (w.kind == WayKind::Closed) continue;
      if ((w.kind == WayKind::Exit || w.kind == WayKind::Opened) && !m.followsExits && !w.followed) continue;
      if (w.from != 0 && reached.count(w.from) == 0) continue;
      // The insert stands left of the || so that it still runs after grew is already true.
      grew = reached.insert(w.to).second || grew;
    }
  }
  return reached;
}

std::string RoomName(const yarn::SourceMap& map, int r) {
  auto it = map.rooms.find(r);
  return it != map.rooms.end() ? it->second : "room " + std::to_string(r);
}

// Makes a DOT string: quotes and backslashes get a backslash in front, so a title or room name
// cannot end the string early.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// "line 57" in the main file, "rooms.yarn:4" in an included one; "" unknown.
std::string WayLine(const MapWay& w) {
  if (w.line <= 0) return "";
  return w.file.empty() ? "line " + std::to_string(w.line) : w.file + ":" + std::to_string(w.line);
}

// Only exits, opened and closed ways may index kDirections; gotos and deaths carry direction -1.
std::string WayLabel(const MapWay& w) {
  std::string label;
  switch (w.kind) {
    case WayKind::Exit:
      return kDirections[w.direction];
    case WayKind::Opened:
      label = std::string(kDirections[w.direction]) + " opened";
      break;
    case WayKind::Closed:
      label = std::string(kDirections[w.direction]) + " closed";
      break;
    case WayKind::Goto:
      label = "goto";
      break;
    case WayKind::Death:
      label = "dies";
      break;
  }
  if (w.line > 0) label += ", " + WayLine(w);
  return label;
}

// The pointer points into m.rooms and holds only while that vector is unchanged; null means the
// number is not a listed room.
const MapRoom* FindRoom(const GameMap& m, int number) {
  for (const MapRoom& r : m.rooms)
    if (r.number == number) return &r;
  return nullptr;
}

std::string RoomLabel(const MapRoom& r) {
  std::string label = r.name + " (room " + std::to_string(r.number);
  if (r.start) label += ", start";
  if (!r.reached) label += ", unreachable";
  return label + ")";
}

std::string NameOf(const GameMap& m, int number) {
  if (number == 0) return "any room";
  const MapRoom* r = FindRoom(m, number);
  return r != nullptr ? r->name : "room " + std::to_string(number);
}

}  // namespace

// A negation covers only the next condition: not, in_room 5, in_room 7 gives {7}. An empty set
// means the entry is not tied to a room, which WaysOfEntry turns into a way from 0.
std::set<int> RoomsAskedFor(const Entry& e) {
  std::set<int> rooms;
  bool negated = false;
  for (const Condition& c : e.conditions) {
    if (c.rawGroup) continue;
    if (c.opcode == yarn::COND_CONTROL) {
      negated = c.argument == yarn::CTL_NOT_NEXT;
      continue;
    }
    if (c.opcode == yarn::COND_IN_ROOM && !negated) rooms.insert(c.argument);
    negated = false;
  }
  return rooms;
}

// The order of steps matters: exits must be in place before gotos are matched against them, and
// the followed marks and followsExits must be set before Reached reads them.
GameMap BuildMap(const yarn::World& world, const yarn::SourceMap& map) {
  GameMap m;
  const int lastRoom = world.LastRoom();
  for (int r = 1; r <= lastRoom; ++r)
    if (RealRoom(world, map, r)) m.rooms.push_back(MapRoom{r, RoomName(map, r), false, false});
  for (const MapRoom& r : m.rooms)
    for (int d = yarn::ROOM_NORTH; d <= yarn::ROOM_DOWN; ++d)
      if (const int to = world.state.RoomTable[static_cast<size_t>(r.number)][static_cast<size_t>(d)];
          to != 0)
        m.ways.push_back(MapWay{r.number, to, d, WayKind::Exit, 0, {}, false});
  for (const TablePiece& p : GamePieces(world)) {
    if (p.raw) continue;
    const yarn::SourcePlace at = map.PlaceOfElement(p.start);
    const int line = map.Place(at).empty() ? 0 : at.line;
    EntryWays ew = WaysOfEntry(p.entry, world, line);
    for (MapWay& w : ew.ways) {
      if (at.file != 0) w.file = map.FileName(at.file);
      // A goto along an exit of its room is that exit, already drawn; the
      // exit is marked as followed, so that it leads on where exits alone do not.
      bool alongExit = false;
      // With an exit east from 2 to 3, an entry in room 2 that goes to 3 adds no way but marks
      // that exit. A goto from any room has from 0, matches no exit and is kept.
      if (w.kind == WayKind::Goto)
        for (MapWay& x : m.ways)
          if (x.kind == WayKind::Exit && x.from == w.from && x.to == w.to) x.followed = alongExit = true;
      if (!alongExit) m.ways.push_back(w);
    }
    if (ew.unknownCell)
      m.notes.push_back("the entry" +
                        (line == 0      ? std::string()
                         : at.file == 0 ? " on line " + std::to_string(line)
                                        : " at " + map.Place(at)) +
                        " writes the room table with values the map cannot follow: exits may change there");
  }
  m.followsExits = WhatEntriesDo(GameEntries(world)).followsExits;
  std::stable_sort(m.ways.begin(), m.ways.end(), [](const MapWay& a, const MapWay& b) {
    // Sorts by starting room with 0 last, so 0, 3, 1 becomes 1, 3, 0. The stable sort keeps exits
    // in column order and other ways of one kind in entry order.
    if (a.from != b.from) return a.from != 0 && (b.from == 0 || a.from < b.from);
    return static_cast<int>(a.kind) < static_cast<int>(b.kind);
  });
  const std::set<int> reached = Reached(m, world.db.header.StartRoom);
  for (MapRoom& r : m.rooms) {
    r.start = r.number == world.db.header.StartRoom;
    r.reached = reached.count(r.number) != 0;
  }
  if (!m.followsExits)
    m.notes.push_back(
        "no entry moves the player by the exits: they are only shown, and only gotos reach rooms");
  return m;
}

std::string MapDot(const GameMap& m, const std::string& title) {
  std::string out = "digraph " + Quoted(title) + " {\n";
  out += "  node [shape=box, style=rounded, fontname=\"Helvetica\"];\n";
  out += "  edge [fontname=\"Helvetica\", fontsize=10];\n";
  for (const MapRoom& r : m.rooms) {
    out += "  r" + std::to_string(r.number) + " [label=" + Quoted(RoomLabel(r));
    if (r.start) out += ", peripheries=2, penwidth=2";
    // A node's own style replaces the default one, so rounded has to be repeated beside dashed.
    if (!r.reached) out += ", style=\"rounded,dashed\", color=gray50, fontcolor=gray50";
    out += "];\n";
  }
  // The extra node is declared only when some way starts from 0; otherwise it would stand
  // unconnected in the drawing.
  const bool anyRoom = std::any_of(m.ways.begin(), m.ways.end(), [](const MapWay& w) { return w.from == 0; });
  if (anyRoom) out += "  any [label=\"any room\", shape=plaintext];\n";
  for (const MapWay& w : m.ways) {
    out += "  " + (w.from == 0 ? std::string("any") : "r" + std::to_string(w.from)) + " -> r" +
           std::to_string(w.to) + " [label=" + Quoted(WayLabel(w));
    switch (w.kind) {
      case WayKind::Exit:
        break;
      case WayKind::Opened:
        out += ", style=dashed, color=darkgreen, fontcolor=darkgreen";
        break;
      case WayKind::Closed:
        out += ", style=dashed, color=red3, fontcolor=red3";
        break;
      case WayKind::Goto:
        out += ", style=dotted, color=blue3, fontcolor=blue3";
        break;
      case WayKind::Death:
        out += ", style=dotted, color=gray40, fontcolor=gray40";
        break;
    }
    out += "];\n";
  }
  return out + "}\n";
}

std::string MapText(const GameMap& m, const std::string& title) {
  std::string out = title + ": " + std::to_string(m.rooms.size()) + " rooms\n";
  auto ways = [&](int from) {
    for (const MapWay& w : m.ways) {
      if (w.from != from) continue;
      std::string how = w.direction >= 0          ? kDirections[w.direction]
                        : w.kind == WayKind::Goto ? "goto"
                                                  : "dies";
      std::string why = w.kind == WayKind::Opened ? "opened" : w.kind == WayKind::Closed ? "closed" : "";
      if (w.line > 0) why += (why.empty() ? "" : ", ") + WayLine(w);
      out += "  " + how + " -> " + NameOf(m, w.to) + (why.empty() ? "" : " (" + why + ")") + "\n";
    }
  };
  for (const MapRoom& r : m.rooms) {
    out += RoomLabel(r) + "\n";
    ways(r.number);
  }
  if (std::any_of(m.ways.begin(), m.ways.end(), [](const MapWay& w) { return w.from == 0; })) {
    out += "any room\n";
    ways(0);
  }
  std::string unreachable;
  for (const MapRoom& r : m.rooms)
    if (!r.reached) unreachable += (unreachable.empty() ? "" : ", ") + r.name;
  out += "unreachable: " + (unreachable.empty() ? std::string("none") : unreachable) + "\n";
  for (const std::string& n : m.notes) out += "note: " + n + "\n";
  return out;
}

namespace {

// True when `program` is an executable file in a directory of PATH.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  // The <= lets an empty PATH or a trailing colon give one last empty field, which is skipped;
  // start then passes the size and ends the loop.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Inside single quotes the shell treats no character as special except the closing quote, so each
// quote in the text closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

bool WriteSvg(const std::string& dot, const std::string& path, std::string& error) {
  // Checked first because popen starts a shell and succeeds even when dot is missing, which would
  // leave only a vague failure at the end.
  if (!OnPath("dot")) {
    error = "drawing " + path +
            " needs graphviz's dot, which is not installed (apt-get install graphviz); "
            "-o FILE.dot writes the DOT text without it";
    return false;
  }
  // dot reads the graph from the pipe and writes the file itself, so the path goes through the
  // shell and must be quoted.
  FILE* pipe = popen(("dot -Tsvg -o " + ShellQuoted(path)).c_str(), "w");
  if (pipe == nullptr) {
    error = std::string("cannot run dot: ") + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(dot.data(), 1, dot.size(), pipe) == dot.size();
  // pclose waits for dot and frees the pipe, so it runs even after a short write; the result
  // counts only if all bytes went out and dot ended with status 0.
  const int status = pclose(pipe);
  if (!written || status != 0) {
    error = "dot could not draw " + path;
    return false;
  }
  return true;
}

}  // namespace yarnkit
