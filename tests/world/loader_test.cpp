// Tests of the database parser and of loading an adventure.
#include "world/loader.h"
#include "play/load.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/transfer.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"
#include "util/int16.h"
#include "world/writer.h"

namespace yarn {
namespace {

// A small database, one record a line:
//  1 id, 2 header, 3 action table, 4-5 verbs, 6-7 nouns, 8-9 rooms,
//  10-11 messages, 12 items, 13 adverbs, 14 prepositions, 15 overlays,
//  16 spare values (no substitutions).
const std::string kMini =
    "\"MINI\"\r\n"
    "0,2,1,1,1,5,1,1,3,210,0,0,0,0,-1,0,0,1\r\n"
    "1,2,3\r\n"
    "\",,\"\r\n\",GET,\"\r\n"
    "\",,\"\r\n\",LAMP,\"\r\n"
    "0,0,0,0,0,0,0,0\r\n2,0,0,0,0,0,128,1\r\n"
    "\"YOU\"\r\n\"Hello, world\"\r\n"
    "\" lamp\",1,1,2\r\n"
    "\",,\"\r\n"
    "\",,\"\r\n"
    "1,0,5\r\n"
    "7,8\r\n";

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

using test::ReadSourceFile;

// Runs LoadAdventure and returns the fatal message, or "" when it loaded.
std::string Load(test::Rig& rig) {
  try {
    LoadAdventure(*rig);
  } catch (const Transfer& transfer) {
    return transfer.kind == Transfer::Kind::Fatal ? transfer.message : "transfer";
  }
  return "";
}

TEST(LoaderTest, LoadsTheFirstStepsDatabase) {
  test::Rig rig;
  rig.files.files["YRN01A.DAT"] = ReadSourceFile("tests/games/first-steps/YRN01A.DAT");
  rig->settings.DatabaseDirectory = "\\GAMES";
  rig->settings.PictureDirectory = "\\GAMES\\PAK";
  ASSERT_EQ(Load(rig), "");

  const World& w = rig->world;
  EXPECT_EQ(w.db.header.DatabaseId, "TEST");
  EXPECT_EQ(w.db.header.MaxActionWord, 85);
  EXPECT_EQ(w.db.ActionTable[85], 63);
  EXPECT_EQ(w.db.VerbWords[1], ",TAKE,GET,");
  EXPECT_EQ(w.db.NounWords[4], ",SOUTH,S,");
  EXPECT_EQ((w.state.RoomTable[2]), (std::array<int16_t, 8>{0, 1, 0, 0, 0, 0, 129, 2}));
  EXPECT_EQ(w.db.Messages[52], "small kitchen");
  EXPECT_EQ(w.db.ItemName[1], "old book");
  EXPECT_EQ(w.state.ItemLocation[1], 2);
  EXPECT_EQ(w.state.ItemFlags[0], 2);
  EXPECT_EQ(w.db.AdverbWords[0], ",,");
  EXPECT_EQ(w.db.DirectionNames[5], "down");
  EXPECT_EQ(rig->DatabaseName, "YRN01A.DAT");
  EXPECT_EQ(rig.files.directories, (std::vector<std::string>{"\\GAMES", "\\GAMES\\PAK"}));
  EXPECT_EQ(rig->CarryLimitText, "I've too much to carry. Try -TAKE INVENTORY-");
  EXPECT_EQ(rig->TooManyElementsText,
            "Your sentence has too many elements for me to understand. Please try to simplify it.");

  const std::string tape = rig.Finish();
  EXPECT_NE(tape.find("Database version: 2.1 now loading!\n"), std::string::npos) << tape;
  std::string memory = "Memory/string free";
  AppendNumberText(memory, w.TextBytesFree());
  EXPECT_NE(tape.find(memory + "\n"), std::string::npos) << tape;
  EXPECT_GT(w.TextBytesFree(), 0);
}

TEST(LoaderTest, EveryLoadGivesTheSameStartState) {
  for (int columns : {40, 80}) {
    test::Rig rig(columns);
    rig.files.files["YRN01A.DAT"] = ReadSourceFile("tests/games/first-steps/YRN01A.DAT");
    ASSERT_EQ(Load(rig), "");
    const GameState first = rig->world.state;

    // Play changes things; play again must undo all of it.
    rig->Var(VAR_COUNTER) = 9;
    rig->Flag(FLAG_DARK) = kTrue;
    rig->world.state.ItemLocation[0] = ITEM_CARRIED;
    rig->world.state.AddresseeCode = 130;
    rig->PrinterEcho = true;
    rig->SaveFileName = "SAVEGC.DAT";
    rig->scan.FirstCommandEntryKnown = true;
    rig->parser.PendingCommandStart = 12;
    rig->pictures.PictureCacheFill = 5;
    rig->pictures.PictureCacheCount = 2;
    ASSERT_EQ(Load(rig), "");
    EXPECT_TRUE(rig->world.state == first);
    EXPECT_FALSE(rig->PrinterEcho);
    EXPECT_EQ(rig->SaveFileName, "SAVEGX.DAT");
    EXPECT_FALSE(rig->scan.FirstCommandEntryKnown);
    EXPECT_EQ(rig->parser.PendingCommandStart, 0);
    EXPECT_EQ(rig->pictures.PictureCacheFill, 0);
    EXPECT_EQ(rig->pictures.PictureCacheCount, 0);

    for (int f = 0; f < kFlagCount; ++f) {
      EXPECT_EQ(first.Flags[static_cast<size_t>(f)], f == FLAG_PICTURES_ON && columns == 40 ? kTrue : kFalse)
          << "flag " << f << ", " << columns << " columns";
    }
    // The first-steps header: 1 item, carry limit 10, start room 1, 2 rooms, treasure room 0.
    std::array<int16_t, kVarCount> vars{};
    vars[VAR_ROOM] = 1;
    vars[VAR_LIMBO_ROOM] = 2;
    vars[VAR_CARRY_LIMIT] = 10;
    vars[VAR_MAX_ITEM] = 1;
    EXPECT_EQ(first.Vars, vars);
  }
}

TEST(LoaderTest, ASecondLoadKeepsNothingOfTheFirstGamesTables) {
  test::Rig rig;
  rig.files.files["YRN01A.DAT"] = ReadSourceFile("tests/games/first-steps/YRN01A.DAT");
  ASSERT_EQ(Load(rig), "");
  const World first = rig->world;
  ASSERT_GT(first.db.header.MaxMessage, 1);

  // The smaller game: two messages, one item, two nouns and verbs.
  rig.files.files["YRN01A.DAT"] = kMini;
  ASSERT_EQ(Load(rig), "");
  const AdventureDatabase& db = rig->world.db;
  EXPECT_EQ(db.Messages[1], "Hello, world");
  for (int m = 2; m <= first.db.header.MaxMessage; ++m)
    EXPECT_EQ(db.Messages[static_cast<size_t>(m)], "") << "message " << m << " of the first game";
  for (int n = 2; n <= first.db.header.MaxNoun; ++n)
    EXPECT_EQ(db.NounWords[static_cast<size_t>(n)], "") << "noun " << n << " of the first game";
  for (int v = 2; v <= first.db.header.MaxVerb; ++v)
    EXPECT_EQ(db.VerbWords[static_cast<size_t>(v)], "") << "verb " << v << " of the first game";
  for (int i = 1; i <= first.db.header.MaxItem; ++i)
    EXPECT_EQ(db.ItemName[static_cast<size_t>(i)], "") << "item " << i << " of the first game";
  for (int e = 3; e <= first.db.header.MaxActionWord; ++e)
    EXPECT_EQ(db.ActionTable[static_cast<size_t>(e)], 0) << "action element " << e;
  // And the text space counts only what the second game holds.
  World mini;
  DatabaseError error;
  ASSERT_TRUE(ParseDatabase(kMini, mini, error)) << error.Text();
  EXPECT_EQ(rig->world.TextBytesFree(), mini.TextBytesFree());
}

TEST(LoaderTest, FindsTheDatabaseByItsPattern) {
  struct Case {
    int16_t adventure;
    std::string expected;  // the file loaded, or the fatal message
  };
  const Case cases[] = {
      {99, "YRN07B.DAT"},
      {7, "YRN07B.DAT"},
      {52, "YRN52A.DAT"},
      {152, "YRN52A.DAT"},
      {5, "No database file matches YRN05?.DAT"},
      {-5, "No database file matches YRN95?.DAT"},
  };
  for (const Case& c : cases) {
    test::Rig rig;
    rig.files.files["YRN07B.DAT"] = kMini;
    rig.files.files["YRN52A.DAT"] = kMini;
    rig.files.files["YRN5.DAT"] = kMini;
    rig->settings.AdventureNumber = c.adventure;
    const std::string fatal = Load(rig);
    EXPECT_EQ(fatal.empty() ? rig->DatabaseName : fatal, c.expected) << "adventure " << c.adventure;
  }

  // A database named on the command line is loaded whatever the pattern.
  RunOptions options;
  options.DatabaseFile = "other.txt";
  test::Rig named(80, options);
  named.files.files["OTHER.TXT"] = kMini;
  named->settings.AdventureNumber = 3;
  EXPECT_EQ(Load(named), "");
  EXPECT_EQ(named->world.db.header.DatabaseId, "MINI");
  named.files.files.clear();
  EXPECT_EQ(Load(named), "Cannot read the database file other.txt");
}

TEST(LoaderTest, ShowsTheVersionWithoutSuperfluousDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"210", " 2.1 "}, {"50", " .5 "},    {"100", " 1 "},  {"0", " 0 "},
      {"1", " .01 "},   {"-250", "-2.5 "}, {"-5", "-.05 "}, {"32767", " 327.67 "},
  };
  for (const auto& [version, shown] : cases) {
    test::Rig rig;
    rig.files.files["YRN01A.DAT"] = Replaced(kMini, ",210,", std::string(",") + version + ",");
    ASSERT_EQ(Load(rig), "");
    const std::string line = std::string("Database version:") + shown + "now loading!\n";
    EXPECT_NE(rig.Finish().find(line), std::string::npos) << line;
  }
}

TEST(LoaderTest, ReportsTheRecordEntryAndLineOfABrokenDatabase) {
  struct Case {
    std::string text;
    std::string error;
  };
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
    World world;
    DatabaseError error;
    EXPECT_FALSE(ParseDatabase(c.text, world, error));
    EXPECT_EQ(error.Text(), c.error);
  }
  // The parts of the message are there to be read apart.
  World world;
  DatabaseError error;
  ASSERT_FALSE(ParseDatabase(cases[4].text, world, error));
  EXPECT_EQ(error.record, "items");
  EXPECT_EQ(error.entry, 0);
  EXPECT_EQ(error.field, 4);
  EXPECT_EQ(error.line, 13);
  EXPECT_EQ(error.reason, "malformed number");

  // Loading stops with the file's name before the message; the version line
  // has been shown when the header was whole.
  test::Rig rig;
  rig.files.files["YRN01A.DAT"] = cases[2].text;
  EXPECT_EQ(Load(rig), "YRN01A.DAT: " + cases[2].error);
  EXPECT_NE(rig.Finish().find("Database version: 2.1 now loading!"), std::string::npos);
}

TEST(LoaderTest, ADatabaseOfTheFullCapacitiesFitsAndLoads) {
  World full;
  DatabaseHeader& h = full.db.header;
  h = {"FULL", 128, 7999, 200, 150, 102, 5, 1, 300, 0, 210, 63, 63, 0, 0, 100, 0, 99, 100};
  for (int i = 0; i < kActionTableCapacity; ++i)
    full.db.ActionTable[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  const std::string text(200, 't');
  full.db.Messages.fill(text);
  full.db.NounWords.fill(",NOUN,NOUNS,");
  full.db.VerbWords.fill(",VERB,");
  full.db.ItemName.fill("an item with a name");
  const std::string file = WriteDatabase(full);

  World parsed;
  DatabaseError error;
  ASSERT_TRUE(ParseDatabase(file, parsed, error)) << error.Text();
  EXPECT_EQ(parsed.db.Messages[300], text);
  EXPECT_EQ(parsed.db.ActionTable[7999], 7999);
  EXPECT_EQ(parsed.db.ItemName[128], "an item with a name");
}

}  // namespace
}  // namespace yarn
