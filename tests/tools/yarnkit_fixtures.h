/*
 * Builds pseudo-random game databases from a seed and compares worlds for the tests.
 * MakeStressWorld takes its values from one Random in a fixed order, so adding, removing or moving
 * a draw changes what follows it for a given seed. Action entries come either from RandomEntry
 * through EncodeEntry or ready-made from OddEntry, and are joined end to end into one action
 * table. The finished world is then written and parsed again, and callers get the parsed copy.
 * ExpectSameTables and ErrorsText turn differences and compile errors into readable test output.
 */
#pragma once
// Databases for the authoring kit's tests: a generated one that uses every
// table, every opcode and every odd corner of the encoding, read back through
// the loader so that it is a database the interpreter accepts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world/loader.h"
#include "world/world.h"
#include "world/writer.h"
#include "yarnkit/compiler.h"
#include "yarnkit/diff.h"
#include "yarnkit/entry_model.h"

namespace yarnkit::test {

// A small portable generator, so that a seed gives the same database on
// every platform.
class Random {
 public:
  // The + 1 makes seed 0 start from state 1: a xorshift state of zero would stay zero for good.
  // The multiplication wraps modulo 2^32 and moves neighbouring seeds far apart.
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Gives 0 to n - 1. n must be positive, since 0 would divide by zero; the modulo is unsigned, so
  // the result is never negative.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  // Both ends are included: Between(-1, 12) is -1 + Below(14).
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  // Returns a reference into v, so v must outlive its use, and v must not be empty because
  // Below(0) divides by zero.
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(Below(static_cast<int>(v.size())))];
  }

 private:
  uint32_t state_;
};

// Joins one to five pieces, as the loop below runs once more than the number drawn. One piece is
// the empty string, so the result can be empty too.
inline std::string RandomText(Random& r) {
  static const std::vector<std::string> pieces = {
      "lamp", "The ", "door",    ", ",      "\"quoted\"", " ",   "`grave`", "#", "*", "\\", "x", "\r\n", "\t",
      "ok.",  "",     "Hallway", "caf\xe9", "+",          "chr", "a\"b",    ";", ":", "(",  "=", "|"};
  std::string text;
  for (int n = r.Below(5); n >= 0; --n) text += r.Pick(pieces);
  return text;
}

inline std::string RandomWordEntry(Random& r, bool partial) {
  static const std::vector<std::string> words = {"TAKE", "GET", "LAMP", "RED", "IN",       "ON",
                                                 "N",    "GO",  "X1",   "7",   "QUICK-LY", "IT'S",
                                                 "do",   "if",  "Lamp", "A.B", "*"};
  // Four of the twelve values give an entry that is empty, lacks commas or has no ordinary word
  // list; the other eight build a list below.
  switch (r.Below(12)) {
    case 0:
      return "";
    case 1:
      return "NOCOMMAS";
    case 2:
      return ",,";
    case 3:
      return ",A B,";
    default:
      break;
  }
  std::string entry = ",";
  // One to three words, each closed by a comma: TAKE and LAMP give ",TAKE,LAMP,". The same word
  // can come twice.
  for (int n = r.Below(3); n >= 0; --n) {
    entry += r.Pick(words);
    if (partial && r.Chance(20)) entry += "#";
    entry += ",";
  }
  return entry;
}

inline Entry RandomEntry(Random& r) {
  Entry e;
  switch (r.Below(4)) {
    case 0:
      e.verb = 0;
      e.noun = r.Chance(50) ? 0 : r.Between(1, 200);
      break;
    default:
      // The small ranges end at 25 and 35, the MaxVerb and MaxNoun that MakeStressWorld sets; the
      // others start at 128, so values on both sides of that limit occur.
      e.verb = r.Chance(10) ? r.Between(128, 32767) : r.Between(1, 25);
      e.noun = r.Chance(30) ? 0 : (r.Chance(10) ? r.Between(128, 9000) : r.Between(1, 35));
  }
  // Zero to four qualifiers; the loops for conditions and actions test n >= 0 and so give at least
  // one.
  for (int n = r.Below(5); n > 0; --n) {
    Qualifier q;
    q.element = r.Below(256);
    // The top two bits equal 2 for elements 128 to 191. About 15% of those are left without a
    // noun, so that form is covered as well.
    if ((q.element >> 6) == 2 && r.Chance(85)) {
      q.hasNoun = true;
      q.noun = r.Chance(20) ? r.Between(128, 32767) : r.Below(40);
    }
    e.qualifiers.push_back(q);
  }
  for (int n = r.Below(6); n >= 0; --n) {
    Condition c;
    c.opcode = r.Below(32);
    // Pick refers into a temporary vector, which lives until the end of this statement; the value
    // is copied into argument before that.
    c.argument = r.Chance(15) ? r.Pick(std::vector<int>{997, 998, 999}) : r.Below(r.Chance(20) ? 1024 : 80);
    // Replaces the argument drawn just above, mostly with 0 to 10.
    if (c.opcode == 31) c.argument = r.Below(r.Chance(10) ? 1024 : 11);
    // An opcode with two groups normally gets its second argument; one in ten is marked rawGroup
    // instead, as are one in twenty of the others.
    if (ConditionGroups(c.opcode) == 2) {
      if (r.Chance(90)) {
        c.twoGroups = true;
        c.argument2 = r.Below(r.Chance(10) ? 1024 : 140);
      } else {
        c.rawGroup = true;
      }
    } else if (r.Chance(5)) {
      c.rawGroup = true;
    }
    e.conditions.push_back(c);
  }
  for (int n = r.Below(4); n >= 0; --n) {
    Action a;
    a.opcode = r.Chance(15) ? r.Between(128, 400) : r.Below(128);
    // The opcode decides how many arguments are drawn, so args has the length that ActionArguments
    // reports.
    for (int k = ActionArguments(a.opcode); k > 0; --k)
      a.args.push_back(r.Chance(10)   ? r.Between(128, 32767)
                       : r.Chance(10) ? r.Between(997, 999)
                                      : r.Below(70));
    e.actions.push_back(a);
  }
  return e;
}

// Elements in forms the compiler never writes: a value of two elements
// below 128, an element above 255, an action area too short for its
// arguments, a negative element.
inline std::vector<int16_t> OddEntry(Random& r) {
  switch (r.Below(4)) {
    case 0:
      return {1, 0x80, 10, 5, 128, 97, 53, 3};
    case 1:
      return {1, 300, 5, 128, 97, 53, 3};
    case 2:
      return {0, 10, 5, 128, 97, 62};
    default:
      return {1, 10, 5, 128, 97, -4, 3};
  }
}

inline yarn::World MakeStressWorld(uint32_t seed) {
  Random r(seed);
  yarn::World w;
  auto& db = w.db;
  auto& h = db.header;
  h.DatabaseId = seed % 2 == 0 ? "LARK test, stress" : "STRESS";
  h.DatabaseVersion = static_cast<int16_t>(r.Between(-5, 400));
  h.InitialCarryLimit = static_cast<int16_t>(r.Between(-3, 12));
  h.StartRoom = static_cast<int16_t>(r.Between(0, 14));
  h.InitialTreasureRoom = static_cast<int16_t>(r.Between(-1, 12));
  h.HeaderReserved14 = static_cast<int16_t>(r.Between(-9, 9));
  h.HeaderReserved15 = static_cast<int16_t>(r.Between(-9, 9));
  h.HeaderReserved17 = static_cast<int16_t>(r.Between(-9, 9));

  // The Max fields are last indexes, not counts, so the loops below include them: 25 fills 26 verb
  // entries.
  h.MaxVerb = 25;
  h.MaxNoun = 35;
  h.MaxPreposition = 10;
  // The seed also picks variants: seed 6 has no adverbs past entry 0, a comma in its id and an
  // empty room 0, while seed 1 has none of these.
  h.MaxAdverb = static_cast<int16_t>(seed % 3 == 0 ? 0 : 6);
  for (int i = 0; i <= h.MaxVerb; ++i)
    db.VerbWords[static_cast<size_t>(i)] = i == 0 ? ",," : RandomWordEntry(r, false);
  for (int i = 0; i <= h.MaxNoun; ++i)
    db.NounWords[static_cast<size_t>(i)] = i == 0 ? ",," : RandomWordEntry(r, true);
  for (int i = 0; i <= h.MaxPreposition; ++i)
    db.PrepositionWords[static_cast<size_t>(i)] = RandomWordEntry(r, false);
  for (int i = 0; i <= h.MaxAdverb; ++i) db.AdverbWords[static_cast<size_t>(i)] = RandomWordEntry(r, false);

  h.MaxMessage = 90;
  for (int i = 0; i <= h.MaxMessage; ++i)
    db.Messages[static_cast<size_t>(i)] = r.Chance(15) ? "" : RandomText(r);
  db.Messages[60] = db.Messages[61];  // the same text twice

  h.MaxRoom = 14;
  for (int room = 0; room <= h.MaxRoom; ++room) {
    auto& row = w.state.RoomTable[static_cast<size_t>(room)];
    if (room == 0 && seed % 2 == 0) continue;  // room 0 all zeros
    for (int d = 0; d < 6; ++d)
      row[static_cast<size_t>(d)] = static_cast<int16_t>(r.Chance(50)   ? 0
                                                         : r.Chance(10) ? r.Between(-3, 600)
                                                                        : r.Between(0, 14));
    row[yarn::ROOM_DESCRIPTION] =
        static_cast<int16_t>(r.Chance(10) ? r.Between(0, 150) : 76 + r.Between(0, 95));
    row[yarn::ROOM_PICTURE] = static_cast<int16_t>(r.Between(0, 999));
  }

  h.MaxItem = 20;
  for (int i = 0; i <= h.MaxItem; ++i) {
    const auto at = static_cast<size_t>(i);
    db.ItemName[at] = RandomText(r);
    w.state.ItemLocation[at] = static_cast<int16_t>(r.Chance(20)   ? -1
                                                    : r.Chance(10) ? r.Between(-9, 999)
                                                                   : r.Between(0, 14));
    // Reaches past MaxNoun, so some items name a noun that has no word entry here.
    db.ItemNoun[at] = static_cast<int16_t>(r.Between(0, 40));
    w.state.ItemFlags[at] = static_cast<int16_t>(r.Chance(10) ? -1 : r.Below(16));
  }

  h.MaxSubstitution = 5;
  const std::vector<std::string> substitutions = {
      ",GRAB,SNATCH,=TAKE,", ",AND,THEN,=,", ",HELP,HINT,=?,", ",PICK,=PICK UP,", "odd", "", ",X,"};
  for (int i = 0; i <= h.MaxSubstitution; ++i)
    db.SubstitutionList[static_cast<size_t>(i)] = r.Pick(substitutions);

  h.MaxPictureOverlay = 4;
  for (int i = 0; i <= h.MaxPictureOverlay; ++i)
    db.PictureOverlays[static_cast<size_t>(i)] = {static_cast<int16_t>(r.Between(-1, 16)),
                                                  static_cast<int16_t>(r.Between(-1, 25)),
                                                  static_cast<int16_t>(r.Between(0, 999))};
  // Can be -1, which makes the loop below run zero times and leaves the table empty.
  h.MaxSpareValue = static_cast<int16_t>(r.Between(-1, 40));
  for (int i = 0; i <= h.MaxSpareValue; ++i)
    db.SpareValues[static_cast<size_t>(i)] = static_cast<int16_t>(r.Between(-300, 300));

  std::vector<int16_t> table;
  for (int n = 0; n < 220; ++n) {
    std::vector<int16_t> elements;
    std::string error;
    // About one entry in twenty skips EncodeEntry. A random entry that EncodeEntry refuses is
    // dropped, so the table can hold fewer than 220.
    if (r.Chance(5)) {
      elements = OddEntry(r);
    } else if (!EncodeEntry(RandomEntry(r), elements, error)) {
      continue;
    }
    // Bounds the table at 7000 elements plus the four added below. The copy into ActionTable
    // checks no size, so raising this needs a look at that array.
    if (table.size() + elements.size() > 7000) break;
    table.insert(table.end(), elements.begin(), elements.end());
  }
  // A table whose last elements are no complete entry.
  table.insert(table.end(), {3, 12, 4, 0});
  std::copy(table.begin(), table.end(), db.ActionTable.begin());
  // The index of the last element. The four elements just added keep the table from being empty,
  // so this is at least 3.
  h.MaxActionWord = static_cast<int16_t>(table.size() - 1);

  // Through the writer and the loader, as a database file would come.
  yarn::World loaded;
  yarn::DatabaseError error;
  EXPECT_TRUE(yarn::ParseDatabase(yarn::WriteDatabase(w), loaded, error)) << error.Text();
  return loaded;
}

// Every table and text of two worlds, as the database file holds them.
inline void ExpectSameTables(const yarn::World& a, const yarn::World& b) {
  // The listing comes first to give a readable message, cut at 20 lines. The direct comparisons
  // after it also catch a difference that DiffDatabases does not report.
  const std::vector<std::string> differences = DiffDatabases(a, b);
  std::string listed;
  for (size_t i = 0; i < differences.size() && i < 20; ++i) listed += differences[i] + "\n";
  EXPECT_TRUE(differences.empty()) << listed;
  EXPECT_TRUE(a.db == b.db);
  // Locations, flags and rooms live in state, outside db, so the comparison of db does not cover
  // them.
  EXPECT_EQ(a.state.ItemLocation, b.state.ItemLocation);
  EXPECT_EQ(a.state.ItemFlags, b.state.ItemFlags);
  EXPECT_EQ(a.state.RoomTable, b.state.RoomTable);
}

inline std::string ErrorsText(const std::vector<CompileError>& errors) {
  std::string out;
  for (const CompileError& e : errors) out += e.Text() + "\n";
  return out;
}

}  // namespace yarnkit::test
