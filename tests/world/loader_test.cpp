// Tests of the database parser: the tables it fills and the place and reason
// it names for a broken database.
#include "world/loader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/mini_database.h"
#include "support/text_helpers.h"
#include "util/int16.h"
#include "world/writer.h"

namespace yarn {
namespace {

using test::kMini;
using test::Replaced;

TEST(LoaderTest, FillsEveryTableFromItsRecord) {
  World world;
  world.state.Vars[VAR_ROOM] = 7;  // the start state is the loader's caller's business
  DatabaseError error;
  ASSERT_TRUE(ParseDatabase(kMini, world, error)) << error.Text();
  const AdventureDatabase& db = world.db;
  EXPECT_EQ(db.header.DatabaseId, "MINI");
  // The Max fields hold a table's last index, not its count: 2 here goes with the three action
  // words 1, 2 and 3.
  EXPECT_EQ(db.header.MaxActionWord, 2);
  EXPECT_EQ(db.header.DatabaseVersion, 210);
  // By the same rule an end of -1 stands for a table with no entries.
  EXPECT_EQ(db.header.MaxSubstitution, -1);
  EXPECT_EQ((std::array<int16_t, 3>{db.ActionTable[0], db.ActionTable[1], db.ActionTable[2]}),
            (std::array<int16_t, 3>{1, 2, 3}));
  EXPECT_EQ(db.VerbWords[1], ",GET,");
  EXPECT_EQ(db.NounWords[1], ",LAMP,");
  EXPECT_EQ(world.state.RoomTable[1], (std::array<int16_t, 8>{2, 0, 0, 0, 0, 0, 128, 1}));
  EXPECT_EQ(db.Messages[1], "Hello, world");
  EXPECT_EQ(db.ItemName[0], " lamp");  // a quoted text keeps its blanks
  EXPECT_EQ(world.state.ItemLocation[0], 1);
  EXPECT_EQ(db.ItemNoun[0], 1);
  EXPECT_EQ(world.state.ItemFlags[0], 2);
  EXPECT_EQ(db.PictureOverlays[0], (PictureOverlay{1, 0, 5}));
  EXPECT_EQ(db.SpareValues[1], 8);
  EXPECT_EQ(db.DirectionNames[0], "north");
  EXPECT_EQ(world.state.Vars[VAR_ROOM], 7);
}

TEST(LoaderTest, ReportsTheRecordEntryAndLineOfABrokenDatabase) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Each text spoils one place of the small database. Entries are counted from 0 and fields from
  // 1, so the bad third action word is entry 2. In the items case the last number is missing, and
  // since a line end separates fields just as a comma does, field 4 is read from the following
  // line and fails there as malformed. The last three cases put a table end just outside its
  // range.
  const Case cases[] = {
      {"", "header, field 1, line 1: the file ends before all fields are read"},
      {kMini.substr(0, kMini.find("\"Hello")),
       "messages, entry 1, line 10: the file ends before all fields are read"},
      {Replaced(kMini, "1,2,3", "1,2,99999"), "action table, entry 2, line 3: number outside -32768..32767"},
      {Replaced(kMini, "0,0,128,1", "0,0,12x,1"), "rooms, entry 1, field 7, line 9: malformed number"},
      {Replaced(kMini, "\" lamp\",1,1,2", "\" lamp\",1,1"),
       "items, entry 0, field 4, line 13: malformed number"},
      {Replaced(kMini, "0,2,1,1,1,", "129,2,1,1,1,"),
       "header, field 2, line 2: table end 129 outside -1..128"},
      {Replaced(kMini, ",0,-1,0,", ",0,-2,0,"), "header, field 16, line 2: table end -2 outside -1..100"},
      {Replaced(kMini, "0,0,1\r\n", "0,100,1\r\n"), "header, field 18, line 2: table end 100 outside -1..99"},
  };
  for (const Case& c : cases) {
    // A new world and error for each case, so that no result can be left over from the one before.
    World world;
    DatabaseError error;
    EXPECT_FALSE(ParseDatabase(c.text, world, error));
    EXPECT_EQ(error.Text(), c.error);
  }
  // The parts of the message are there to be read apart.
  World world;
  DatabaseError error;
  // Picked by position: this is the items case, so a case inserted before it shifts the index.
  ASSERT_FALSE(ParseDatabase(cases[4].text, world, error));
  EXPECT_EQ(error.record, "items");
  EXPECT_EQ(error.entry, 0);
  EXPECT_EQ(error.field, 4);
  EXPECT_EQ(error.line, 13);
  EXPECT_EQ(error.reason, "malformed number");
}

TEST(LoaderTest, ADatabaseOfTheFullCapacitiesFitsAndLoads) {
  World full;
  DatabaseHeader& h = full.db.header;
  // The ends are the largest the loader takes, such as 128, 100 and 99 in fields 2, 16 and 18; one
  // more, as in the 129 case above, is refused.
  h = {"FULL", 128, 7999, 200, 150, 102, 5, 1, 300, 0, 210, 63, 63, 0, 0, 100, 0, 99, 100};
  // Each word holds its own index, so a lost or shifted entry shows as a wrong number: entry 7999
  // must read back as 7999.
  for (int i = 0; i < kActionTableCapacity; ++i)
    full.db.ActionTable[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  // With 301 messages of 200 characters, the messages alone take more than 60,000 characters,
  // which makes the file large as well as its tables.
  const std::string text(200, 't');
  full.db.Messages.fill(text);
  full.db.NounWords.fill(",NOUN,NOUNS,");
  full.db.VerbWords.fill(",VERB,");
  full.db.ItemName.fill("an item with a name");
  const std::string file = WriteDatabase(full);

  World parsed;
  DatabaseError error;
  ASSERT_TRUE(ParseDatabase(file, parsed, error)) << error.Text();
  // The last entries are the ones checked, because a limit that is one too small would lose them
  // first.
  EXPECT_EQ(parsed.db.Messages[300], text);
  EXPECT_EQ(parsed.db.ActionTable[7999], 7999);
  EXPECT_EQ(parsed.db.ItemName[128], "an item with a name");
}

}  // namespace
}  // namespace yarn
