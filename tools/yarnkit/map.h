#pragma once
// yarnkit map: the rooms of a game and the ways between them, as DOT (and
// through graphviz's dot as SVG) or as text for a terminal. The ways are the
// exits of the room table, the exits that entries open or close with
// set_room_cell, the moves of goto (and of a number stored in the current
// room) with the rooms their in_room tests ask for, and death's way to the
// limbo room. The start room is marked, and so is every room no way leads to
// from it.
#include <set>
#include <string>
#include <vector>

#include "world/source_map.h"
#include "world/world.h"
#include "yarnkit/entry_model.h"

namespace yarnkit {

struct MapRoom {
  int number = 0;
  std::string name;  // the source's name, or "room N"
  bool start = false;
  bool reached = false;
};

enum class WayKind {
  Exit,    // in the room table
  Opened,  // an entry sets the exit
  Closed,  // an entry clears the exit
  Goto,    // an entry moves the player
  Death,   // an entry kills the player, who goes to the limbo room
};

struct MapWay {
  int from = 0;  // 0: from any room (the entry asks for none)
  int to = 0;
  int direction = -1;  // ROOM_NORTH..ROOM_DOWN for exits
  WayKind kind = WayKind::Exit;
  int line = 0;           // the entry's source line (0 for the room table, or unknown)
  std::string file;       // the entry's file when it is one the main file includes
  bool followed = false;  // an exit an entry's goto moves along: a way in play where exits are only shown
};

struct GameMap {
  std::vector<MapRoom> rooms;
  std::vector<MapWay> ways;        // in room order, then by kind
  bool followsExits = false;       // the game moves the player by the exits
  std::vector<std::string> notes;  // what the map cannot show
};

// The rooms an entry's in_room tests ask for, leaving out a test the control
// code `not` negates. Empty: the entry runs in any room.
std::set<int> RoomsAskedFor(const Entry& e);

GameMap BuildMap(const yarn::World& world, const yarn::SourceMap& map);
std::string MapDot(const GameMap& map, const std::string& title);
std::string MapText(const GameMap& map, const std::string& title);

// Draws the DOT text into an SVG file through graphviz's dot; false with
// `error` when dot is not installed or fails.
bool WriteSvg(const std::string& dot, const std::string& path, std::string& error);

}  // namespace yarnkit
