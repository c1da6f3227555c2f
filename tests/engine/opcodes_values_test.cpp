// Tests of the opcodes for flags, variables, the counter and printed values.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/opcodes_fixture.h"
#include "world/words.h"

namespace yarn {
namespace {

using test::OpcodeRig;
using Vars = std::vector<std::pair<int, int>>;  // (variable, value)

// Checks the opcodes that compute with variables, the counter, flags and room cells, and those
// that print values and names. Most tests are tables of cases: variables are set, one opcode runs
// with its arguments, and the variables are read back. Arguments may be plain numbers, variable
// numbers or word and item forms, depending on the opcode, and results are stored as 16-bit values
// that wrap. A reference outside its table must raise an engine error, which ErrorOf returns as
// text.
TEST(ValueOpcodes, ArithmeticWrapsAround) {
  struct Case {
    int opcode;
    std::vector<int> args;
    Vars before;
    Vars after;
  } cases[] = {
      {100, {1, 5}, {{5, 32767}}, {{5, -32768}}},
      {101, {1, 5}, {{5, -32768}}, {{5, 32767}}},
      {100, {998, 5}, {{5, 2}}, {{5, 1000}}},  // numbers are used as written
      {99, {998, 5}, {}, {{5, 998}}},
      {65, {1, 2}, {{1, 256}, {2, 256}}, {{1, 256}, {2, 0}}},
      {65, {1, 2}, {{1, -3}, {2, 7}}, {{2, -21}}},
      {123, {1, 2}, {{1, 1}, {2, 32767}}, {{1, 1}, {2, -32768}}},
      {97, {1, 2}, {{1, 4}, {2, 9}}, {{1, 9}, {2, 4}}},
      {98, {1, 2}, {{1, 4}, {2, 9}}, {{1, 4}, {2, 4}}},
      {103, {3}, {{3, -5}}, {{3, 5}}},
      {103, {3}, {{3, -32768}}, {{3, -32768}}},
      {104, {3}, {{3, 7}}, {{3, -7}}},
      {104, {3}, {{3, -32768}}, {{3, -32768}}},
      {105, {1, 2}, {{1, 0x0F0}, {2, 0x3C}}, {{1, 0x0F0}, {2, 0x30}}},
      {106, {1, 2}, {{1, -1}, {2, 0}}, {{2, -1}}},
      {107, {1, 2}, {{1, -1}, {2, -1}}, {{2, 0}}},
      {109, {3}, {{3, 77}}, {{3, 0}}},
      {126, {1, 2}, {{2, 5}, {5, 42}}, {{1, 42}, {2, 5}}},
      {127, {1, 2}, {{1, 42}, {2, 5}}, {{5, 42}, {2, 5}}},
      {77, {}, {{VAR_COUNTER, -32768}}, {{VAR_COUNTER, 32767}}},
      {79, {300}, {}, {{VAR_COUNTER, 300}}},
      {82, {2}, {{VAR_COUNTER, 32767}}, {{VAR_COUNTER, -32767}}},
      {83, {1}, {{VAR_COUNTER, -32768}}, {{VAR_COUNTER, 32767}}},
      {81, {4}, {{VAR_COUNTER, 1}, {4, 2}}, {{VAR_COUNTER, 2}, {4, 1}}},
  };
  // Results keep their low 16 bits: 256 * 256 = 65536 becomes 0, and 32767 + 2 = 32769 becomes
  // -32767. For the same reason -32768 is its own negative and its own absolute value.
  for (const Case& c : cases) {
    OpcodeRig rig;
    for (auto [v, value] : c.before) rig.Var(v) = static_cast<int16_t>(value);
    EXPECT_EQ(rig.Run(c.opcode, c.args), Continue::EndOfAction) << c.opcode;
    // Just the variables listed in a case are compared, so an operand left out of its list is not
    // checked.
    for (auto [v, value] : c.after)
      EXPECT_EQ(rig.Var(v), value) << "opcode " << c.opcode << " V[" << v << "]";
  }
}

TEST(ValueOpcodes, WordFormAndItemLocationReachTheCommand) {
  OpcodeRig rig;
  rig->Command().Noun = 2;
  rig->Command().Noun2 = 4;
  rig.Var(VAR_NOUN2_ITEM) = 3;
  rig.Location(3) = ITEM_CARRIED;
  rig.Run(64, {998, 5});
  rig.Run(64, {999, 6});
  // In opcode 64 the form 999 gave the noun number 4; here the same form gives item 3 from
  // VAR_NOUN2_ITEM, and that item's location is stored.
  rig.Run(80, {999, 7});
  EXPECT_EQ(rig.Var(5), 2);
  EXPECT_EQ(rig.Var(6), 4);
  EXPECT_EQ(rig.Var(7), ITEM_CARRIED);

  // 997 takes the with-list word at VAR_WITH_INDEX, positions 0 and 10
  // included; outside them the word form is refused.
  rig->Command().Withlist[0] = 8;
  rig->Command().Withlist[10] = 9;
  rig.Var(VAR_WITH_INDEX) = 0;
  rig.Run(64, {997, 5});
  EXPECT_EQ(rig.Var(5), 8);
  rig.Var(VAR_WITH_INDEX) = 10;
  rig.Run(64, {997, 5});
  EXPECT_EQ(rig.Var(5), 9);
  for (int16_t outside : {-1, 11}) {
    rig.Var(VAR_WITH_INDEX) = outside;
    EXPECT_NE(rig.ErrorOf(64, {997, 5}).find("with-list position outside 0 to 10"), std::string::npos)
        << outside;
  }
}

TEST(ValueOpcodes, SwappingTheCounterTwiceRestoresBoth) {
  OpcodeRig rig;
  rig.Var(VAR_COUNTER) = 11;
  rig.Var(8) = -4;
  // After the first swap the counter holds -4 and V[8] holds 11; a plain copy would lose one of
  // them.
  rig.Run(81, {8});
  rig.Run(81, {8});
  EXPECT_EQ(rig.Var(VAR_COUNTER), 11);
  EXPECT_EQ(rig.Var(8), -4);
}

// The two results round differently: -7 / 2 is -3.5, which floors to -4, while the remainder
// truncates to -1, so quotient * divisor + remainder gives -9 and not the dividend. The remainder
// is stored first and the quotient then reads its operands again, which matters when V[c] is also
// the divisor or the dividend. Dividing -32768 by -1 wraps back to -32768.
TEST(ValueOpcodes, DivisionFloorsTheQuotientAndTruncatesTheRemainder) {
  struct Case {
    int a, b, c;  // variable numbers: divisor, dividend, remainder
    int divisor, dividend;
    int quotient, remainder;  // V[b] and V[c] afterwards, read in that order
  } cases[] = {
      {1, 2, 3, 3, 10, 3, 1},
      {1, 2, 3, 2, 7, 3, 1},
      {1, 2, 3, 2, -7, -4, -1},
      {1, 2, 3, -2, 7, -4, 1},
      {1, 2, 3, -2, -7, 3, -1},
      {1, 2, 3, -3, 6, -2, 0},
      {1, 2, 3, -1, -32768, -32768, 0},
      {1, 2, 3, 0, 10, 10, 99},  // by zero: both unchanged (V[c] starts at 99)
      // The remainder lands in the divisor, which the quotient then uses.
      {1, 2, 1, 3, 10, 10, 1},
      {1, 2, 1, 5, 10, 10, 0},  // remainder 0 makes the divisor 0: quotient skipped
      // The remainder lands in the dividend, which the quotient then divides.
      {1, 2, 2, 3, 10, 0, 0},
  };
  for (const Case& c : cases) {
    OpcodeRig rig;
    // The 99 must be written before the operands: where c equals a or b, the operand then replaces
    // it instead of being lost.
    rig.Var(c.c) = 99;
    rig.Var(c.a) = static_cast<int16_t>(c.divisor);
    rig.Var(c.b) = static_cast<int16_t>(c.dividend);
    rig.Run(91, {c.a, c.b, c.c});
    EXPECT_EQ(rig.Var(c.b), c.quotient) << c.dividend << " / " << c.divisor;
    // With c equal to b both checks read the same variable. For 10 and 3 the remainder 1 is
    // stored, then 1 / 3 leaves 0, so the case expects 0 twice.
    EXPECT_EQ(rig.Var(c.c), c.remainder) << c.dividend << " / " << c.divisor;
  }
}

TEST(ValueOpcodes, RoomCellsAreAddressedThroughVariables) {
  OpcodeRig rig;
  // The rig gave room 3 the code 131, so 130 shows that this cell is the one read below.
  rig->world.state.RoomTable[3][ROOM_DESCRIPTION] = 130;
  rig.Var(7) = 3;
  rig.Var(8) = 0;
  rig.Var(9) = 12;
  // Opcode 95 takes the room, the column and the value, in that order, as variable numbers; opcode
  // 94 below puts its target variable first, then room and column.
  rig.Run(95, {7, 8, 9});
  EXPECT_EQ(rig->world.state.RoomTable[3][ROOM_NORTH], 12);

  rig.Var(8) = ROOM_DESCRIPTION;
  rig.Run(94, {9, 7, 8});
  EXPECT_EQ(rig.Var(9), 130);
}

TEST(ValueOpcodes, FlagsAreSetClearedAndCopied) {
  OpcodeRig rig;
  rig.Run(58, {20});
  rig.Run(125, {20, 21});
  rig.Run(67);
  // Clearing flag 20 after the copy shows that flag 21 holds a value of its own.
  rig.Run(60, {20});
  EXPECT_EQ(rig.Flag(20), kFalse);
  EXPECT_EQ(rig.Flag(21), kTrue);
  EXPECT_EQ(rig.Flag(0), kTrue);
  rig.Run(68);
  EXPECT_EQ(rig.Flag(0), kFalse);
}

TEST(ValueOpcodes, ReferencesOutsideTheirTablesStopWithAnEngineError) {
  struct Case {
    int opcode;
    std::vector<int> args;
    Vars before;
  } cases[] = {
      {58, {64}, {}},                      // flag 64
      {125, {1, 100}, {}},                 // flag 100
      {99, {5, 64}, {}},                   // variable 64
      {126, {1, 2}, {{2, 64}}},            // V[V[b]] beyond the variables
      {127, {1, 2}, {{2, -1}}},            // V[V[b]] below them
      {94, {1, 2, 3}, {{2, 1}, {3, 8}}},   // column 8
      {95, {1, 2, 3}, {{1, 11}, {2, 0}}},  // room 11 of 0..10
      {80, {6, 1}, {}},                    // item 6 of 0..5
      {85, {998}, {{VAR_NOUN_ITEM, -1}}},  // the command has no noun item
  };
  for (const Case& c : cases) {
    OpcodeRig rig;
    for (auto [v, value] : c.before) rig.Var(v) = static_cast<int16_t>(value);
    // ErrorOf returns "" when nothing is raised, so a handler that accepts the reference fails
    // here too.
    EXPECT_NE(rig.ErrorOf(c.opcode, c.args).find("outside its table"), std::string::npos) << c.opcode;
  }

  OpcodeRig rig;
  rig->Command().Noun = 5;  // nouns 0..4
  EXPECT_NE(rig.ErrorOf(84, {}).find("noun 5"), std::string::npos);
  // Item 3 is valid, but the noun stored for it is not, so opcode 86 has to check the number it
  // finds and not just its argument.
  rig->world.db.ItemNoun[3] = 200;
  EXPECT_NE(rig.ErrorOf(86, {3}).find("noun 200"), std::string::npos);
}

TEST(ValueOpcodes, PrintedValuesAndNamesRunOnWithOneBlankEach) {
  OpcodeRig rig;
  rig.Var(VAR_COUNTER) = 0;
  rig.Var(4) = -3;
  rig->Command().Noun = 1;
  rig.Run(78);
  rig.Run(102, {4});
  rig.Run(84);
  rig.Run(85, {2});
  // Opcode 86 prints the item's noun, not its name: item 1 is called "egg" but has noun 1, whose
  // first synonym is LAMP.
  rig.Run(86, {1});
  EXPECT_EQ(rig.Row(1), " 0 -3 LAMP knife LAMP");
  // The row shows 21 characters, and Row drops the blank after the last name, so the cursor stands
  // at 23. The 0 has a leading blank where -3 has its sign.
  EXPECT_EQ(rig->screen.Column(), 23);
}

TEST(ValueOpcodes, NameWithArticle) {
  OpcodeRig rig;
  rig.Run(122, {0});
  rig.Run(122, {1});
  // The article follows the first letter of the item's name, and one blank separates the two
  // printed names.
  EXPECT_EQ(rig.Row(1), "a lamp an egg");
}

TEST(FirstSynonym, TakesTheFirstWordOfAnEntry) {
  struct Case {
    const char* entry;
    const char* first;
  } cases[] = {
      {",TAKE,GET,GRAB,", "TAKE"}, {",LAMP,", "LAMP"}, {",LAMP", "LAMP"}, {",,X,", ""}, {",", ""}, {"", ""},
  };
  // The word runs from the first comma to the next one or to the end of the entry, so ",LAMP"
  // still gives LAMP, while ",,X," gives an empty word and does not skip ahead to X.
  for (const Case& c : cases) EXPECT_EQ(FirstSynonym(c.entry), c.first) << c.entry;
}

}  // namespace
}  // namespace yarn
