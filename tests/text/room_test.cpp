// Tests of the room description and the light test.
#include "text/room.h"

#include <gtest/gtest.h>

#include "core/transfer.h"
#include "text/text_fixture.h"

namespace yarn {
namespace {

using test::Cursor;
using test::CursorOf;
using test::Paragraph;
using test::Rig;

// Room 1 "small kitchen", room 2 "*A long hallway"; items knife, water and,
// as the highest item, a lamp whose flags each case sets.
struct RoomRig : Rig {
  RoomRig() : Rig(80) {
    World& w = in->world;
    w.db.header.MaxItem = 2;
    w.db.header.MaxRoom = 3;
    w.db.header.MaxMessage = 60;
    w.db.Messages[52] = "small kitchen";
    w.db.Messages[53] = "*A long hallway";
    // The table holds the message number plus 76, so 128 leads to message 52 and 129 to message
    // 53.
    w.state.RoomTable[1][ROOM_DESCRIPTION] = 128;
    w.state.RoomTable[2][ROOM_DESCRIPTION] = 129;
    w.db.ItemName[0] = "knife";
    w.db.ItemName[1] = " some water";
    w.db.ItemName[2] = "brass lamp";
    w.state.Vars[VAR_ROOM] = 1;
  }
  // The third location and the flags belong to the lamp; the flags of the other two items are left
  // as they were.
  void Set(bool dark, std::array<int16_t, 3> locations, int16_t lampFlags) {
    GameState& s = in->world.state;
    s.Flags[FLAG_DARK] = dark ? kTrue : kFalse;
    for (size_t i = 0; i < locations.size(); ++i) s.ItemLocation[i] = locations[i];
    s.ItemFlags[2] = lampFlags;
  }
};

TEST(RoomIsLit, DarkOnlyWithoutALightHereOrCarried) {
  struct Case {
    bool dark;
    int16_t lampLocation;
    int16_t lampFlags;
    bool lit;
  } cases[] = {
      {false, 0, 0, true},
      {true, ITEM_CARRIED, ITEM_FLAG_LIGHT, true},
      {true, 1, ITEM_FLAG_LIGHT | 4, true},
      {true, 2, ITEM_FLAG_LIGHT, false},  // a light in another room
      {true, ITEM_CARRIED, 1 | 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lamp at " << c.lampLocation << " flags " << c.lampFlags);
    RoomRig rig;
    // Knife and water stay in room 2, away from the player in room 1, so the answer rests on the
    // lamp. As the lamp is item MaxItem, a search ending one item early would fail the second and
    // third cases.
    rig.Set(c.dark, {2, 2, c.lampLocation}, c.lampFlags);
    EXPECT_EQ(RoomIsLit(*rig), c.lit);
  }
}

TEST(DescribeRoom, RoomSentenceItemsAndExits) {
  struct Case {
    int16_t room;
    bool dark;
    // An item at 0 is in neither room. A carried item (-1) is not listed, yet a carried lamp still
    // lights the dark room of the fifth case.
    std::array<int16_t, 3> items;
    // Each entry is the room the exit leads to, 0 meaning no exit; entries left out of a list are
    // zero.
    std::array<int16_t, 6> exits;  // north, south, east, west, up, down
    const char* shown;
  } cases[] = {
      {1, false, {0, 0, 0}, {}, "I'm in a small kitchen."},
      {1, false, {1, 1, -1}, {}, "I'm in a small kitchen, and I see here a knife, and some water."},
      {2, false, {0, 0, 0}, {1}, "A long hallway. I see an exit north."},
      {1, false, {0, 0, 0}, {2, 0, 0, 0, 3}, "I'm in a small kitchen. I see exits to the north, and up."},
      {1,
       true,
       {1, 0, -1},
       {2, 3, 2},
       "I'm in a small kitchen, and I see here a knife. I see exits to the north, south, and east."},
      {1, false, {0, 0, 0}, {0, 0, 0, 0, 2, 3}, "I'm in a small kitchen. I see exits to the up, and down."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    RoomRig rig;
    rig.Set(c.dark, c.items, ITEM_FLAG_LIGHT);
    rig->Var(VAR_ROOM) = c.room;
    for (size_t d = 0; d < c.exits.size(); ++d)
      rig->world.state.RoomTable[static_cast<size_t>(c.room)][d] = c.exits[d];
    // Leaves the cursor in mid-line on row 1, so the text is found from row 2 on only if
    // DescribeRoom ends that line first.
    rig.screen.Write("> look");
    DescribeRoom(*rig);
    EXPECT_EQ(Paragraph(rig.screen, 2, 4), c.shown);
    EXPECT_EQ(rig.screen.Column(), 1);
  }
}

// Without the printer echo the room's sentences go out as one text; with it,
// one message at a time with the take-backs. The screen, the tape and the
// cursor must be the same either way, wherever the rows break: descriptions
// of every length up to a row and a half, on a middle row and on the last
// rows, where the limit is shorter and the screen scrolls, with item names
// that are plain, hold two blanks, begin with blanks or with a blank and a
// backslash, or are longer than a row, and with descriptions of words or of
// one word that may be broken over rows.
TEST(DescribeRoom, OneTextShowsWhatTheMessagesOneByOneShow) {
  const std::string names[] = {"knife",        "blunt  knife", "   knife",
                               " the `knife`", " \\knife",     std::string(50, 'k')};
  for (int columns : {40, 80}) {
    for (int row : {3, 23, 24}) {
      for (size_t variant = 0; variant < std::size(names); ++variant) {
        for (int length = 1; length <= columns * 3 / 2; ++length) {
          for (bool oneWord : {false, true}) {
            std::string shown[2];
            Cursor cursor[2];
            for (int echo = 0; echo < 2; ++echo) {
              RoomRig rig;
              rig.screen.SetMode(columns);
              rig->settings.ScreenColumns = columns;
              rig->settings.GraphicsMode = false;
              rig.Set(false, {1, 1, 1}, 0);
              rig->world.db.ItemName[0] = names[variant];
              std::string description = "room";
              for (int i = 4; i < length; ++i) description += i % 6 == 5 && !oneWord ? ' ' : 'x';
              rig->world.db.Messages[52] = description;
              for (size_t d : {size_t{0}, size_t{2}, size_t{5}}) rig->world.state.RoomTable[1][d] = 2;
              rig.screen.MoveTo(row, 5);
              rig->PrinterEcho = echo == 1;
              DescribeRoom(*rig);
              cursor[echo] = CursorOf(rig.screen);
              shown[echo] = rig.Finish();
            }
            SCOPED_TRACE(testing::Message()
                         << columns << " columns, row " << row << ", name " << variant << ", description of "
                         << length << (oneWord ? " in one word" : ""));
            ASSERT_EQ(shown[0], shown[1]);
            ASSERT_EQ(cursor[0], cursor[1]);
          }
        }
      }
    }
  }
}

TEST(DescribeRoom, DarkRoomGetsOneSentenceAndNoLineEnd) {
  RoomRig rig;
  // All items and an exit are present, so their absence from the text comes from the dark; the
  // lamp is here but has no light flag.
  rig.Set(true, {1, 1, 1}, 0);
  rig->world.state.RoomTable[1][ROOM_NORTH] = 2;
  rig.screen.Write("> look");
  DescribeRoom(*rig);
  EXPECT_EQ(Paragraph(rig.screen, 2, 4), "I can't see, its too dark.");
  // The sentence takes 26 cells and its trailing blank one more, which leaves the cursor in column
  // 28.
  EXPECT_EQ(CursorOf(rig.screen), (Cursor{2, 28}));
}

TEST(DescribeRoom, RefusesARoomOutsideTheTable) {
  RoomRig rig;
  rig->Var(VAR_ROOM) = 50;
  EXPECT_THROW(DescribeRoom(*rig), Transfer);
}

}  // namespace
}  // namespace yarn
