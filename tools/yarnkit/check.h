#pragma once
// yarnkit check: a lint over a compiled game. It names rooms the player can
// never reach, items never taken or never named by an entry, flags and
// variables set but never tested or tested but never set, pictures the game
// shows that are missing, and how full each table is.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/source_map.h"
#include "world/world.h"
#include "yarnkit/entry_model.h"

namespace yarnkit {

struct CheckReport {
  std::vector<std::string> findings;  // each a line
  std::vector<std::string> usage;     // "rooms 12 of 103", ...
};

// What the action table does with the game's rooms, items, flags and
// variables, gathered once from the opcode table's kinds, roles and effects.
struct GameUse {
  std::set<int> itemsNamed, itemsTaken, flagsSet, flagsTested, varsSet, varsTested, scenes;
  bool anyItemTaken = false;  // a take or carry of the command's item
  bool indirect = false;      // variables reached through another's value
  bool dies = false;
  bool followsExits = false;  // a value copied into the current room: moves by the exits
  bool changesExits = false;  // the room table written: exits the table does not show
  // Rooms an entry moves the player to, and the rooms its in_room tests ask for.
  std::vector<std::pair<std::set<int>, std::set<int>>> moves;
};

// The pieces of the game's action table, and its entries without the raw pieces.
std::vector<TablePiece> GamePieces(const yarn::World& world);
std::vector<Entry> GameEntries(const yarn::World& world);
GameUse WhatEntriesDo(const std::vector<Entry>& entries);
std::set<int> ReachableRooms(const yarn::World& world, const GameUse& use);

// `pictureDirs`: where the picture files (NAME.PAK, or NAME.png to be coded)
// are looked for; none: pictures are not checked.
CheckReport CheckGame(const yarn::World& world, const yarn::SourceMap& map,
                      const std::vector<std::string>& pictureDirs);

}  // namespace yarnkit
