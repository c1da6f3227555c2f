// yarnkit xref: where each flag, variable, item, room and message is read
// and where it is written or shown, from the opcode table's kinds and roles.
#include "yarnkit/xref.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/opcode_table.h"
#include "yarnkit/check.h"
#include "yarnkit/entry_text.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

constexpr size_t kShortText = 40;

// A message's text in quotes, cut after kShortText characters.
std::string ShortText(const std::string& text) {
  // The cut is made on the screen's codes, one byte to a character, before QuoteText turns them
  // into UTF-8, so no character is split. A text of 40 stays whole; one of 41 keeps its first 40
  // and gains "..." inside the quotes.
  std::string cut = text.size() > kShortText ? text.substr(0, kShortText) + "..." : text;
  return QuoteText(cut);
}

// Values named as in the source: rooms, items, flags, variables and messages
// by the source map's names (the interpreter's names for its own flags and
// variables), a message without a name by its text, words by their first
// synonym.
class XrefNamer : public ArgNamer {
 public:
  XrefNamer(const yarn::World& w, const yarn::SourceMap& map) : w_(w), map_(map) {}
  std::string Item(int i) const override { return Named(map_.items, i, "item "); }
  std::string NounArgument(int n) const override { return Noun(n); }
  std::string Room(int r) const override { return Named(map_.rooms, r, "room "); }
  std::string Builtin(BuiltinNames names, int value) const override {
    return BuiltinOrNamed(names, value, map_.flags, map_.vars);
  }
  // Room descriptions and message codes number the messages differently. Each is converted by its
  // own function before Message looks up the index.
  std::string DescriptionCode(int code) const override { return Message(yarn::MessageOfDescription(code)); }
  std::string MessageCode(int code) const override { return Message(yarn::MessageOfCode(code)); }
  std::string Verb(int v) const override { return Word(w_.db.VerbWords, w_.db.header.MaxVerb, v); }
  std::string Noun(int n) const override {
    // Noun 0 is answered before the word table is consulted, so whatever entry 0 holds is not
    // shown.
    return n == 0 ? "any" : Word(w_.db.NounWords, w_.db.header.MaxNoun, n);
  }
  std::string Prep(int v) const override {
    return Word(w_.db.PrepositionWords, w_.db.header.MaxPreposition, v);
  }
  std::string Adverb(int v) const override { return Word(w_.db.AdverbWords, w_.db.header.MaxAdverb, v); }
  std::string Say(int code) const override { return MessageCode(code); }
  std::string VerbNumber(int v) const override { return Verb(v); }
  std::string NounNumber(int n) const override { return Noun(n); }

  std::string Message(int index) const {
    // A name from the source map wins even over the range check. The check then keeps the index
    // inside Messages before the text is read.
    if (auto it = map_.messages.find(index); it != map_.messages.end()) return it->second;
    if (index < 0 || index > yarn::LastIndex(w_.db.header.MaxMessage, yarn::kMessageCapacity))
      return "message " + std::to_string(index);
    return ShortText(w_.db.Messages[static_cast<size_t>(index)]);
  }

 private:
  static std::string Named(const std::map<int, std::string>& names, int n, const char* kind) {
    auto it = names.find(n);
    return it != names.end() ? it->second : kind + std::to_string(n);
  }
  // A word as the source writes it: lower case; a word the player cannot
  // type (",=GO,") by its number.
  template <typename Table>
  static std::string Word(const Table& table, int last, int index) {
    // The index must lie within both the header's last entry and the table itself; otherwise the
    // number stands in for the word.
    if (index < 0 || index > last || index >= static_cast<int>(table.size())) return std::to_string(index);
    std::string w = FirstSynonym(table[static_cast<size_t>(index)]);
    // For ",=GO," the first synonym is "=GO", which does not begin with a letter, so the number is
    // given. ",LAMP,LANTERN," gives lamp.
    if (w.empty() || !std::isalpha(static_cast<unsigned char>(w[0]))) return std::to_string(index);
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return w;
  }

  // Both are references, so the world and the source map must outlive the namer.
  const yarn::World& w_;
  const yarn::SourceMap& map_;
};

using Key = std::pair<XrefKind, int>;

// Gathers the uses of each thing in one map. The methods first describe the current spot in use_,
// then Add files a copy of it under the kind and number concerned, so use_ must be up to date
// before each Add.
class Collector {
 public:
  Collector(const yarn::World& w, const yarn::SourceMap& map) : w_(w), map_(map), namer_(w, map) {}

  void Entry(const TablePiece& p) {
    const std::string place = map_.Place(map_.PlaceOfElement(p.start));
    // Place and entry head are set once here and hold for all the conditions and actions of the
    // entry; only use_.what changes between them.
    use_.place = place.empty() ? "entry " + std::to_string(p.entryNumber) : place;
    use_.entry = FormatEntry(p.entry, namer_).head;
    for (const Condition& c : p.entry.conditions) OfCondition(c);
    for (const Action& a : p.entry.actions) OfAction(a);
  }

  // Each room's description shows its message, and its exits name rooms.
  void RoomTable(const std::vector<int>& rooms) {
    // Indexed by the exit's own column, so the names must keep the order ROOM_NORTH to ROOM_DOWN
    // and start at column 0.
    static const char* const directions[] = {"north", "south", "east", "west", "up", "down"};
    for (int r : rooms) {
      const auto& row = w_.state.RoomTable[static_cast<size_t>(r)];
      for (int d = yarn::ROOM_NORTH; d <= yarn::ROOM_DOWN; ++d) {
        if (row[static_cast<size_t>(d)] == 0) continue;
        // The whole use is replaced, so no entry head is left over from the table pieces. The
        // place ends in a comma because XrefText puts the rest straight after it, as in "named:
        // room hut, exit north".
        use_ = XrefUse{"room " + namer_.Room(r) + ",", "", std::string("exit ") + directions[d]};
        Add(XrefKind::Room, row[static_cast<size_t>(d)], false);
      }
      if (row[yarn::ROOM_DESCRIPTION] == 0) continue;
      use_ = XrefUse{"room " + namer_.Room(r) + ",", "", "description"};
      Add(XrefKind::Message, yarn::MessageOfDescription(row[yarn::ROOM_DESCRIPTION]), true);
    }
  }

  std::map<Key, XrefThing>& things() { return things_; }

 private:
  void Add(XrefKind kind, int number, bool writes) {
    // The first use of a thing creates it with default fields, so kind and number are filled in
    // here each time.
    XrefThing& t = things_[{kind, number}];
    t.kind = kind;
    t.number = number;
    (writes ? t.writes : t.reads).push_back(use_);
  }

  // A reference of `kind` with `role`; numbers, functions and words are none
  // that xref lists.
  void Reference(yarn::ArgKind kind, yarn::ArgRole role, int v) {
    XrefKind what = XrefKind::Flag;
    switch (kind) {
      case yarn::ArgKind::Item:
        what = XrefKind::Item;
        break;
      case yarn::ArgKind::Flag:
      case yarn::ArgKind::ItemFlag:
        what = XrefKind::Flag;
        break;
      case yarn::ArgKind::Var:
        what = XrefKind::Variable;
        break;
      case yarn::ArgKind::Room:
        what = XrefKind::Room;
        break;
      case yarn::ArgKind::Code:
        // A message code argument shows its message.
        Add(XrefKind::Message, yarn::MessageOfCode(v), true);
        return;
      default:
        return;
    }
    // Such a value names no fixed item or flag, so it is not filed under its number.
    if ((kind == yarn::ArgKind::Item || kind == yarn::ArgKind::ItemFlag) && yarn::IsCommandArgument(v))
      return;
    // Two separate tests, so a role that both reads and writes puts the use in both lists.
    if (yarn::Reads(role)) Add(what, v, false);
    if (yarn::Writes(role)) Add(what, v, true);
  }

  void OfCondition(const Condition& c) {
    if (c.rawGroup || c.opcode == yarn::COND_CONTROL) return;
    const yarn::ConditionInfo* info = yarn::FindCondition(c.opcode);
    if (info == nullptr) return;
    use_.what = FormatCondition(c, namer_);
    // The first group is always looked at, the second only when the condition has two.
    for (size_t g = 0; g < info->groups.size() && (g == 0 || c.twoGroups); ++g) {
      const int v = g == 0 ? c.argument : c.argument2;
      // A condition's code is a room description code, which it tests.
      if (info->groups[g] == yarn::ArgKind::Code) {
        // Handled before Reference, which would convert the value as a message code and file the
        // message as shown instead of tested.
        Add(XrefKind::Message, yarn::MessageOfDescription(v), false);
        continue;
      }
      Reference(info->groups[g], yarn::ArgRole::Read, v);
    }
  }

  void OfAction(const Action& a) {
    if (a.opcode == 0) return;
    use_.what = FormatAction(a, namer_);
    const yarn::OpcodeInfo* info = yarn::FindOpcode(a.opcode);
    if (info == nullptr) {
      Add(XrefKind::Message, yarn::MessageOfCode(a.opcode), true);  // a message code: the message is shown
      return;
    }
    // Arguments, their kinds and their roles run in parallel; the shorter of the arguments given
    // and those the opcode table lists ends the loop.
    for (size_t i = 0; i < a.args.size() && i < info->args.size(); ++i)
      Reference(info->args[i], info->roles[i], a.args[i]);
    // These effects have no argument that names the flag or variable. Without them the
    // cross-reference would miss these writes.
    if (info->Has(yarn::kWritesDark)) Add(XrefKind::Flag, yarn::FLAG_DARK, true);
    if (info->Has(yarn::kWritesFlag0)) Add(XrefKind::Flag, 0, true);
    if (info->Has(yarn::kMovesPlayer)) {
      Add(XrefKind::Variable, yarn::VAR_ROOM, true);
      Add(XrefKind::Flag, yarn::FLAG_PICTURE_STALE, true);
    }
  }

  const yarn::World& w_;
  const yarn::SourceMap& map_;
  XrefNamer namer_;
  XrefUse use_;
  // Sorted by kind, then by number, which gives BuildXref's result its order.
  std::map<Key, XrefThing> things_;
};

const char* KindWord(XrefKind kind) {
  switch (kind) {
    case XrefKind::Flag:
      return "flag";
    case XrefKind::Variable:
      return "variable";
    case XrefKind::Item:
      return "item";
    case XrefKind::Room:
      return "room";
    case XrefKind::Message:
      return "message";
  }
  return "";
}

}  // namespace

std::vector<XrefThing> BuildXref(const yarn::World& world, const yarn::SourceMap& map) {
  Collector collect(world, map);
  for (const TablePiece& p : GamePieces(world))
    if (!p.raw) collect.Entry(p);
  std::vector<int> rooms;
  // When the source map names rooms, only those count. With no room names, a room counts if it has
  // a description. Room 0 is not considered.
  for (int r = 1; r <= world.LastRoom(); ++r)
    if (map.rooms.empty() ? world.state.RoomTable[static_cast<size_t>(r)][yarn::ROOM_DESCRIPTION] != 0
                          : map.rooms.count(r) != 0)
      rooms.push_back(r);
  collect.RoomTable(rooms);
  std::map<Key, XrefThing>& things = collect.things();
  // What the game declares is listed even when no entry names it.
  auto declare = [&](XrefKind kind, int number) {
    // A thing already found through a use keeps its reads and writes; a new one starts with both
    // lists empty, which XrefText can report as "nowhere".
    XrefThing& t = things[{kind, number}];
    t.kind = kind;
    t.number = number;
  };
  // Only declared flags and variables are added, so one of the interpreter's own that the game
  // does not declare is listed only when something uses it.
  for (const auto& [number, name] : map.flags) declare(XrefKind::Flag, number);
  for (const auto& [number, name] : map.vars) declare(XrefKind::Variable, number);
  for (int i = 0; i <= yarn::LastIndex(world.db.header.MaxItem, yarn::kItemCapacity); ++i)
    declare(XrefKind::Item, i);
  for (int r : rooms) declare(XrefKind::Room, r);
  for (int m = 0; m <= yarn::LastIndex(world.db.header.MaxMessage, yarn::kMessageCapacity); ++m)
    declare(XrefKind::Message, m);
  const XrefNamer namer(world, map);
  std::vector<XrefThing> out;
  for (auto& [key, t] : things) {
    switch (t.kind) {
      case XrefKind::Flag:
        t.name = namer.Builtin(BuiltinFlags(), t.number);
        break;
      case XrefKind::Variable:
        t.name = namer.Builtin(BuiltinVars(), t.number);
        break;
      case XrefKind::Item:
        t.name = namer.Item(t.number);
        break;
      case XrefKind::Room:
        t.name = namer.Room(t.number);
        break;
      case XrefKind::Message:
        t.name = namer.Message(t.number);
        break;
    }
    // XrefText prints the number before the name, so a name that is just the number would appear
    // twice.
    if (t.name == std::to_string(t.number)) t.name.clear();
    // For items, rooms and messages these two pick the variable tables, which does no harm because
    // the kind is tested before either is used. A flag or variable the game declares is not marked
    // as builtin, even if the interpreter has a name for it.
    const auto& builtins = t.kind == XrefKind::Flag ? BuiltinFlags() : BuiltinVars();
    const auto& declared = t.kind == XrefKind::Flag ? map.flags : map.vars;
    t.builtin = (t.kind == XrefKind::Flag || t.kind == XrefKind::Variable) && declared.count(t.number) == 0 &&
                std::any_of(builtins.begin(), builtins.end(),
                            [number = t.number](const BuiltinName& b) { return b.number == number; });
    // Moving empties the collector's copy, so the map must not be read for its uses after this
    // loop.
    out.push_back(std::move(t));
  }
  return out;
}

std::string XrefText(const std::vector<XrefThing>& things) {
  std::string out;
  // Writes one line per use, such as "written: demo.yarn:137 (on take lantern) set_flag started".
  // The parentheses are left out for uses from the room table, which have no entry head.
  auto uses = [&](const char* label, const std::vector<XrefUse>& list, bool sayNowhere) {
    if (list.empty() && sayNowhere) out += std::string("  ") + label + ": nowhere\n";
    for (const XrefUse& u : list) {
      out += std::string("  ") + label + ": " + u.place;
      if (!u.entry.empty()) out += " (" + u.entry + ")";
      out += " " + u.what + "\n";
    }
  };
  for (const XrefThing& t : things) {
    out +=
        std::string(KindWord(t.kind)) + " " + std::to_string(t.number) + (t.name.empty() ? "" : " " + t.name);
    if (t.builtin) out += " (kept by the interpreter)";
    out += "\n";
    switch (t.kind) {
      case XrefKind::Flag:
      case XrefKind::Variable:
        // Both lists are reported even when empty, so a flag that is tested but has no recorded
        // write shows "written: nowhere".
        uses("read", t.reads, true);
        uses("written", t.writes, true);
        break;
      case XrefKind::Item:
        uses("read", t.reads, true);
        uses("moved", t.writes, true);
        break;
      case XrefKind::Room:
        uses("named", t.reads, true);
        // An empty list is passed over here, as for a message's tests below; "nowhere" is kept for
        // rooms that nothing names and messages that nothing shows.
        uses("written", t.writes, false);
        break;
      case XrefKind::Message:
        uses("tested", t.reads, false);
        uses("shown", t.writes, true);
        break;
    }
  }
  return out;
}

}  // namespace yarnkit
