#pragma once
// The in-memory form of one adventure: the texts and tables the database file
// supplies (AdventureDatabase) and the state that play changes and saved games
// capture (GameState). Every table has a fixed capacity; the header gives each
// table's last index, so a table whose header value is N holds entries 0..N.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace yarn {

// Capacities: the largest database the interpreter accepts.
inline constexpr int kItemCapacity = 129;
inline constexpr int kRoomCapacity = 103;
inline constexpr int kMessageCapacity = 301;
inline constexpr int kNounCapacity = 201;
inline constexpr int kVerbCapacity = 151;
inline constexpr int kPrepositionCapacity = 64;
inline constexpr int kAdverbCapacity = 64;
inline constexpr int kSubstitutionCapacity = 101;
inline constexpr int kActionTableCapacity = 8000;
inline constexpr int kOverlayCapacity = 100;
inline constexpr int kSpareValueCapacity = 101;
inline constexpr int kFlagCount = 64;
inline constexpr int kVarCount = 64;
inline constexpr int kRoomColumns = 8;
inline constexpr int kSavedRoomColumns = 7;  // exits 0..5 and the description
inline constexpr int kMaxTextLength = 255;
// The start of the line that shows the free text capacity, at start-up in
// development mode and after every load.
inline constexpr std::string_view kTextBytesFreeLabel = "Memory/string free";

// Flags and variables whose meaning the interpreter fixes.
enum : int {
  FLAG_DARK = 15,
  FLAG_ENTRY_FAILED = 33,
  FLAG_PICTURE_STALE = 34,
  FLAG_PICTURES_ON = 35,
  FLAG_CATCH_ALL = 60,
  FLAG_COMMAND_FAILED = 63,
};
enum : int {
  VAR_NOUN_ITEM = 30,
  VAR_NOUN2_ITEM = 31,
  VAR_ROOM = 32,
  VAR_CARRIED_COUNT = 33,
  VAR_TREASURE_ROOM = 34,
  VAR_LIMBO_ROOM = 35,
  VAR_CARRY_LIMIT = 42,
  VAR_MAX_ITEM = 43,
  VAR_WITH_INDEX = 44,
  VAR_WITH_ITEM = 45,
  VAR_WITH_COUNT = 46,
  VAR_COUNTER = 47,
  VAR_CMD_VERB = 48,
  VAR_CMD_NOUN = 49,
  VAR_CMD_PREP = 50,
  VAR_CMD_ADVERB = 51,
  VAR_CMD_PARTP = 52,
  VAR_CMD_NOUN2 = 53,
  VAR_FLAGS_SWAP = 63,
};

inline constexpr int16_t ITEM_CARRIED = -1;
inline constexpr int16_t ITEM_NOWHERE = 0;
inline constexpr int16_t ITEM_FLAG_LIGHT = 2;
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

// The words for the directions of exit columns 0..5, built into the program.
inline constexpr std::array<std::string_view, 6> kDirectionWords = {"north", "south", "east",
                                                                    "west",  "up",    "down"};

// RoomTable columns.
enum : int {
  ROOM_NORTH = 0,
  ROOM_SOUTH,
  ROOM_EAST,
  ROOM_WEST,
  ROOM_UP,
  ROOM_DOWN,
  ROOM_DESCRIPTION,
  ROOM_PICTURE
};

// Message codes. Codes 1 to 51 name Messages[code] and codes from 128 name
// Messages[code - 76] (52 to 127 are the action opcodes between them); a room
// description code names Messages[code - 76].
inline constexpr int kLastLowMessageCode = 51;
inline constexpr int kFirstHighMessageCode = 128;
inline constexpr int kMessageCodeShift = 76;
// The message a message code names, for a code of either range.
constexpr int MessageOfCode(int code) {
  return code <= kLastLowMessageCode ? code : code - kMessageCodeShift;
}
constexpr int CodeOfMessage(int index) {
  return index <= kLastLowMessageCode ? index : index + kMessageCodeShift;
}
constexpr int MessageOfDescription(int code) {
  return code - kMessageCodeShift;
}
constexpr int DescriptionOfMessage(int index) {
  return index + kMessageCodeShift;
}

// The highest index of a table that lies inside both the header's table end
// and the table's capacity, for loops over a whole table.
inline int LastIndex(int16_t headerValue, int capacity) {
  return std::min<int>(headerValue, capacity - 1);
}

// The header's numbers, fields 2 to 19 of its record in file order (field 1
// is the DatabaseId text): X(Name, the value before a load, the capacity of
// the table whose last index it gives or 0 for a value that is no table end).
#define YARN_HEADER_NUMBERS(X)                  \
  X(MaxItem, -1, kItemCapacity)                 \
  X(MaxActionWord, -1, kActionTableCapacity)    \
  X(MaxNoun, -1, kNounCapacity)                 \
  X(MaxVerb, -1, kVerbCapacity)                 \
  X(MaxRoom, -1, kRoomCapacity)                 \
  X(InitialCarryLimit, 0, 0)                    \
  X(StartRoom, 0, 0)                            \
  X(MaxMessage, -1, kMessageCapacity)           \
  X(InitialTreasureRoom, 0, 0)                  \
  X(DatabaseVersion, 0, 0)                      \
  X(MaxPreposition, -1, kPrepositionCapacity)   \
  X(MaxAdverb, -1, kAdverbCapacity)             \
  X(HeaderReserved14, 0, 0)                     \
  X(HeaderReserved15, 0, 0)                     \
  X(MaxSubstitution, -1, kSubstitutionCapacity) \
  X(HeaderReserved17, 0, 0)                     \
  X(MaxPictureOverlay, -1, kOverlayCapacity)    \
  X(MaxSpareValue, -1, kSpareValueCapacity)

struct DatabaseHeader {
  std::string DatabaseId;
#define YARN_HEADER_MEMBER(name, initial, capacity) int16_t name = initial;
  YARN_HEADER_NUMBERS(YARN_HEADER_MEMBER)
#undef YARN_HEADER_MEMBER

  bool operator==(const DatabaseHeader&) const = default;
};

// The header's numbers as data, for the loader, the writer and the tools.
struct HeaderNumber {
  std::string_view name;
  int16_t DatabaseHeader::*member;
  int capacity;  // 0: not a table end
};
inline constexpr HeaderNumber kHeaderNumbers[] = {
#define YARN_HEADER_ENTRY(name, initial, capacity) {#name, &DatabaseHeader::name, capacity},
    YARN_HEADER_NUMBERS(YARN_HEADER_ENTRY)
#undef YARN_HEADER_ENTRY
};

// The text tables, in the order of their members: X(Id, the record's name in
// the file and in errors, the header field of its last index, its member of
// AdventureDatabase, its capacity). The loader, the writer and the tools reach
// a text table through this list; the item names, a column of the item
// record, are not among them.
#define YARN_TEXT_TABLES(X)                                                                   \
  X(Verbs, "verbs", MaxVerb, VerbWords, kVerbCapacity)                                        \
  X(Nouns, "nouns", MaxNoun, NounWords, kNounCapacity)                                        \
  X(Prepositions, "prepositions", MaxPreposition, PrepositionWords, kPrepositionCapacity)     \
  X(Adverbs, "adverbs", MaxAdverb, AdverbWords, kAdverbCapacity)                              \
  X(Substitutions, "substitutions", MaxSubstitution, SubstitutionList, kSubstitutionCapacity) \
  X(Messages, "messages", MaxMessage, Messages, kMessageCapacity)

enum class TextTableId {
#define YARN_TEXT_TABLE_ID(id, record, last, member, capacity) id,
  YARN_TEXT_TABLES(YARN_TEXT_TABLE_ID)
#undef YARN_TEXT_TABLE_ID
};

struct TextTable {
  TextTableId id;
  const char* record;
  int16_t DatabaseHeader::*last;
  int capacity;
};
inline constexpr TextTable kTextTables[] = {
#define YARN_TEXT_TABLE_ENTRY(id, record, last, member, capacity) \
  {TextTableId::id, record, &DatabaseHeader::last, capacity},
    YARN_TEXT_TABLES(YARN_TEXT_TABLE_ENTRY)
#undef YARN_TEXT_TABLE_ENTRY
};
constexpr const TextTable& TextTableOf(TextTableId id) {
  return kTextTables[static_cast<size_t>(id)];
}

// The header field of a text table's last index gives that table's capacity
// in YARN_HEADER_NUMBERS too.
constexpr bool TextTablesAgreeWithHeader() {
  for (size_t i = 0; i < std::size(kTextTables); ++i) {
    if (kTextTables[i].id != static_cast<TextTableId>(i)) return false;
    bool found = false;
    for (const HeaderNumber& number : kHeaderNumbers)
      if (number.member == kTextTables[i].last) found = number.capacity == kTextTables[i].capacity;
    if (!found) return false;
  }
  return true;
}
static_assert(TextTablesAgreeWithHeader());

struct PictureOverlay {
  int16_t room = 0;
  int16_t item = 0;
  int16_t picture = 0;

  bool operator==(const PictureOverlay&) const = default;
};

// The fixed part of an adventure, as the database file gives it.
struct AdventureDatabase {
  DatabaseHeader header;
  std::array<int16_t, kActionTableCapacity> ActionTable{};
#define YARN_TEXT_TABLE_MEMBER(id, record, last, member, capacity) std::array<std::string, capacity> member;
  YARN_TEXT_TABLES(YARN_TEXT_TABLE_MEMBER)
#undef YARN_TEXT_TABLE_MEMBER
  std::array<std::string, kItemCapacity> ItemName;
  std::array<int16_t, kItemCapacity> ItemNoun{};
  std::array<PictureOverlay, kOverlayCapacity> PictureOverlays{};
  std::array<int16_t, kSpareValueCapacity> SpareValues{};
  std::array<std::string, 6> DirectionNames;

  // A text table as a whole, and the last index it holds (inside both the
  // header's table end and the capacity).
  std::span<std::string> Texts(TextTableId id) {
    switch (id) {
#define YARN_TEXT_TABLE_CASE(id, record, last, member, capacity) \
  case TextTableId::id:                                          \
    return member;
      YARN_TEXT_TABLES(YARN_TEXT_TABLE_CASE)
    }
    return {};
  }
  std::span<const std::string> Texts(TextTableId id) const {
    switch (id) {
      YARN_TEXT_TABLES(YARN_TEXT_TABLE_CASE)
#undef YARN_TEXT_TABLE_CASE
    }
    return {};
  }
  int LastText(TextTableId id) const {
    const TextTable& table = TextTableOf(id);
    return LastIndex(header.*table.last, table.capacity);
  }

  bool operator==(const AdventureDatabase&) const = default;
};

// The part of the world that play changes. RoomTable keeps all eight columns
// together because actions address any cell; only columns 0..6 are saved.
struct GameState {
  std::array<int16_t, kItemCapacity> ItemLocation{};
  std::array<int16_t, kItemCapacity> ItemFlags{};
  std::array<std::array<int16_t, kRoomColumns>, kRoomCapacity> RoomTable{};
  std::array<int16_t, kFlagCount> Flags{};
  std::array<int16_t, kVarCount> Vars{};
  int16_t AddresseeCode = 0;

  bool operator==(const GameState&) const = default;
};

struct World {
  AdventureDatabase db;
  // The state of play: the world's own, or state it is given to work on (the
  // interpreter keeps it with the rest of what a turn changes, so that undo
  // copies it all in one).
  GameState& state;

  World() : state(ownState_) {}
  explicit World(GameState& given) : state(given) {}
  // A copy has a state of its own; assigning copies the state into this one's.
  World(const World& other) : db(other.db), state(ownState_), ownState_(other.state) {}
  World& operator=(const World& other) {
    db = other.db;
    state = other.state;
    return *this;
  }

  const DatabaseHeader& header() const { return db.header; }
  int16_t& Var(int index) { return state.Vars[static_cast<size_t>(index)]; }
  int16_t& Flag(int index) { return state.Flags[static_cast<size_t>(index)]; }

  // The message-code rule: 0 is empty, 1..51 Messages[code], 128.. Messages[code - 76].
  // Returns nullptr for a code the rule does not cover or that lies outside the table.
  const std::string* MessageText(int code) const;
  // Messages[AddresseeCode] below 52, else Messages[AddresseeCode - 76]; nullptr when outside.
  const std::string* AddresseeText() const;
  // Messages[RoomDescription[room] - 76]; nullptr when outside.
  const std::string* RoomDescriptionText(int room) const;
  // Validity of references, so no rule reads outside a table.
  bool ValidItem(int item) const { return item >= 0 && item <= db.header.MaxItem && item < kItemCapacity; }
  bool ValidRoom(int room) const { return room >= 0 && room <= db.header.MaxRoom && room < kRoomCapacity; }
  bool ValidMessage(int index) const {
    return index >= 0 && index <= db.header.MaxMessage && index < kMessageCapacity;
  }
  bool ValidNoun(int noun) const { return noun >= 0 && noun <= db.header.MaxNoun && noun < kNounCapacity; }
  bool ValidVerb(int verb) const { return verb >= 0 && verb <= db.header.MaxVerb && verb < kVerbCapacity; }
  // LastIndex of the item, room and overlay tables.
  int LastItem() const { return LastIndex(db.header.MaxItem, kItemCapacity); }
  int LastRoom() const { return LastIndex(db.header.MaxRoom, kRoomCapacity); }
  int LastOverlay() const { return LastIndex(db.header.MaxPictureOverlay, kOverlayCapacity); }
  static bool ValidFlag(int f) { return f >= 0 && f < kFlagCount; }
  static bool ValidVar(int v) { return v >= 0 && v < kVarCount; }

  // Bytes of text capacity (every text slot of every table, 255 each) that
  // the loaded texts leave unused, and the line that shows them: the label
  // kTextBytesFreeLabel, the number and a blank.
  long TextBytesFree() const;
  std::string TextBytesFreeLine() const;

  // Clears Flags and Vars, then sets FLAG_PICTURES_ON in graphics mode.
  void ResetForLoad(bool graphicsMode);
  // Start values after the tables are read.
  void ApplyStartState();

 private:
  GameState ownState_;  // the state of a world not given one
};

}  // namespace yarn
