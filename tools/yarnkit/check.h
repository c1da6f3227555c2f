#pragma once
// yarnkit check: a lint over a compiled game. It names rooms the player can
// never reach, items never named by an entry (and, as notes, items never
// taken), flags and variables set but never tested, tested but never set or
// declared and never used, darkness never switched off, exits a room shows
// that no direction entry follows (and direction entries that go elsewhere),
// pictures the game shows that are missing, and how full each table is.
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
  // Listed, but no fault on their own: an item never taken may be scenery.
  std::vector<std::string> notes;
  std::vector<std::string> usage;  // "rooms 12 of 103", ...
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
  bool darkOn = false;        // dark_on runs somewhere
  bool darkOff = false;       // and something clears the dark flag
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
