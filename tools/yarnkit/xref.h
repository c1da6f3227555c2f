#pragma once
// yarnkit xref: for each flag, variable, item, room and message of a game,
// the entries that read it and those that write (or show) it, with their
// source lines. What each condition and action reads and writes comes from
// the opcode table's kinds, roles and effects, so a new opcode is covered
// by its table row alone.
#include <string>
#include <vector>

#include "world/source_map.h"
#include "world/world.h"

namespace yarnkit {

enum class XrefKind { Flag, Variable, Item, Room, Message };

struct XrefUse {
  std::string place;  // "demo.yarn:137", or "entry 12" without a source map, or a room for its description
  std::string entry;  // the entry's head: "on take lantern", "auto 100", "also"
  std::string what;   // the condition or action: "set_flag started"
};

struct XrefThing {
  XrefKind kind = XrefKind::Flag;
  int number = 0;
  std::string name;      // the source's or the interpreter's name; a message's text when it has none
  bool builtin = false;  // a flag or variable the interpreter keeps (and the game does not declare)
  std::vector<XrefUse> reads;
  std::vector<XrefUse> writes;  // for an item: where it is moved; for a message: where it is shown
};

// In kind order, each kind by number: every thing the game declares or an
// entry names.
std::vector<XrefThing> BuildXref(const yarn::World& world, const yarn::SourceMap& map);
std::string XrefText(const std::vector<XrefThing>& things);

}  // namespace yarnkit
