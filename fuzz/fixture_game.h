#pragma once
// A small fixed game for the fuzz targets that vary only the player's side
// (typed lines, saved games): a vocabulary with synonyms, partial names, a
// verb that takes a second object, substitutions; four rooms with exits and
// pictures; five items, two with overlays; and an action table that restores
// a saved game at the start, describes rooms, takes, drops, walks, lists,
// saves and restores.
#include <memory>
#include <string>

#include "engine/opcode_table.h"
#include "support/entry_builder.h"
#include "util/int16.h"
#include "world/world.h"
#include "world/writer.h"

namespace yarn::fuzz {

inline void FillList(AdventureDatabase& db, TextTableId id, std::initializer_list<const char*> entries) {
  const std::span<std::string> list = db.Texts(id);
  size_t n = 0;
  for (const char* e : entries) list[n++] = e;
  db.header.*TextTableOf(id).last = static_cast<int16_t>(n - 1);
}

// The fixture's tables, on a world that has just been reset.
inline void BuildFixtureWorld(World& world) {
  using test::Entry;
  AdventureDatabase& db = world.db;
  DatabaseHeader& h = db.header;
  h.DatabaseId = "FUZZ";
  h.InitialCarryLimit = 3;
  h.StartRoom = 1;
  h.InitialTreasureRoom = 3;
  h.DatabaseVersion = 210;
  FillList(db, TextTableId::Verbs,
           {",", ",TAKE,GET,", ",DROP,", ",LOOK,L,", ",INVENTORY,I,", ",GO,", ",OPEN,*,", ",SAVE,",
            ",RESTORE,", ",PUT,", ",BOX,PUNCH,"});
  FillList(db, TextTableId::Nouns,
           {",,", ",LAMP,", ",BOOK,", ",NORTH,N,", ",SOUTH,S,", ",BOMB,RED#,", ",CAR,RED#,", ",BOX,", ",KEY,",
            ",DOOR,", ",APPLE,RED#,GREEN#,", ",TROLL,", ",SWORD,", ",AXE,", ",STONE,HIM,AT,"});
  FillList(db, TextTableId::Prepositions,
           {",", ",ON,", ",WITH,USING,", ",AMONG,", ",OFF,", ",IN,INTO,", ",AT,"});
  FillList(db, TextTableId::Adverbs, {",", ",QUICKLY,", ",AGAIN,ONCE,"});
  FillList(db, TextTableId::Substitutions,
           {",GRAB,SNATCH,=TAKE,", ",THE,AND,=,", ",HELP,HINT,=?,", ",WALK,=GO,"});

  h.MaxMessage = 55;
  db.Messages[0] = "YOU";
  for (int m = 1; m <= 51; ++m) db.Messages[static_cast<size_t>(m)] = "Message" + NumberText(m) + ".";
  db.Messages[52] = "*I'm in a small kitchen";
  db.Messages[53] = "*I'm in a long hallway";
  db.Messages[54] = "a dark cellar";
  db.Messages[55] = "`Hello`, says a voice.";

  // Rooms: exits north, south, east, west, up, down; description; picture.
  h.MaxRoom = 3;
  const int16_t rooms[4][8] = {{0, 0, 0, 0, 0, 0, 128, 0},
                               {2, 0, 0, 0, 0, 0, 128, 1},
                               {3, 1, 0, 0, 0, 3, 129, 0},
                               {0, 2, 0, 0, 2, 0, 130, 2}};
  for (size_t r = 0; r < 4; ++r)
    for (size_t c = 0; c < 8; ++c) world.state.RoomTable[r][c] = rooms[r][c];

  h.MaxItem = 4;
  const char* names[] = {"brass lamp", "old book", "a red bomb", "*a red car", "a red apple"};
  const int16_t places[] = {1, 2, 1, 3, ITEM_CARRIED};
  const int16_t nouns[] = {1, 2, 5, 6, 10};
  for (size_t i = 0; i < 5; ++i) {
    db.ItemName[i] = names[i];
    world.state.ItemLocation[i] = places[i];
    db.ItemNoun[i] = nouns[i];
  }
  world.state.ItemFlags[0] = ITEM_FLAG_LIGHT;

  h.MaxPictureOverlay = 1;
  db.PictureOverlays[0] = {1, 0, 0};
  db.PictureOverlays[1] = {2, 1, 1};

  const int room = VAR_ROOM;
  test::SetActionTable(
      world,
      {
          // The opening: offer the old saved game once, then describe the room.
          Entry(0, 100).Cond(COND_NOT_FLAG, 1).Act(OP_Special, {1, 0}).Act(OP_SetFlag, {1}).Act(OP_Look),
          Entry(0, 100).Cond(COND_FLAG, FLAG_PICTURE_STALE).Act(OP_ShowRoomPicture),
          Entry(0, 30).Cond(COND_IN_ROOM, 3).Act(131),
          Entry(1, 1).Cond(COND_PRESENT, 0).Act(OP_Take, {0}).Act(1),
          Entry(1, 2).Cond(COND_PRESENT, 1).Act(OP_Take, {1}).Act(1),
          Entry(1, 5).Cond(COND_PRESENT, 2).Act(OP_Take, {2}).Act(1),
          Entry(2, 1).Cond(COND_CARRIED, 0).Act(OP_Drop, {0}).Act(2),
          Entry(2, 2).Cond(COND_CARRIED, 1).Act(OP_Drop, {1}).Act(2),
          Entry(3, 0).Act(OP_Look),
          Entry(4, 0).Act(OP_Inventory),
          // Walking by the room's exits: the exit of the direction (column
          // var 3) of the player's room (var 2) into var 1, then the move.
          Entry(5, 3).Act(OP_SetVar, {0, 3}).Act(OP_ContinuationOn),
          Entry(0, 0).Act(OP_CopyVar, {room, 2}).Act(OP_GetRoomCell, {1, 2, 3}),
          Entry(0, 0).Cond(COND_VAR_ZERO, 1).Act(3),
          Entry(0, 0)
              .Cond(COND_CONTROL, CTL_NOT_NEXT)
              .Cond(COND_VAR_ZERO, 1)
              .Act(OP_CopyVar, {1, room})
              .Act(OP_SetFlag, {FLAG_PICTURE_STALE})
              .Act(OP_Look),
          Entry(5, 4).Act(OP_SetVar, {1, 3}).Act(OP_ContinuationOn),
          Entry(0, 0).Act(OP_CopyVar, {room, 2}).Act(OP_GetRoomCell, {1, 2, 3}),
          Entry(0, 0).Cond(COND_VAR_ZERO, 1).Act(3),
          Entry(0, 0)
              .Cond(COND_CONTROL, CTL_NOT_NEXT)
              .Cond(COND_VAR_ZERO, 1)
              .Act(OP_CopyVar, {1, room})
              .Act(OP_SetFlag, {FLAG_PICTURE_STALE})
              .Act(OP_Look),
          Entry(6, 7).Partp(2, 8).Act(4),
          Entry(7, 0).Act(OP_SaveGame),
          Entry(8, 0).Act(OP_Special, {1, 0}).Act(OP_Look),
          Entry(9, 0).Partp(5, 7).Act(OP_PutWith, {2, 1}).Act(2),
          Entry(10, 0).Cond(COND_COUNTER_GT, 2).Act(OP_GameOver),
          Entry(10, 0).Act(OP_AddCounter, {1}).Act(OP_PrintCounter).Act(OP_SetAddressee, {131}),
      });
}

// The fixture as a database file.
inline std::string FixtureDatabaseText() {
  auto world = std::make_unique<World>();
  BuildFixtureWorld(*world);
  return WriteDatabase(*world);
}

}  // namespace yarn::fuzz
