// Tests of loading an adventure: finding its database, the loading lines,
// the directories, and a start that keeps nothing of an earlier game.
#include "play/load.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/transfer.h"
#include "support/mini_database.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"
#include "util/int16.h"
#include "world/loader.h"
#include "world/source_map.h"

namespace yarn {
namespace {

using test::kMini;
using test::ReadSourceFile;
using test::Replaced;

// Runs LoadAdventure and returns the fatal message, or "" when it loaded.
std::string Load(test::Rig& rig) {
  try {
    LoadAdventure(*rig);
  } catch (const Transfer& transfer) {
    // Another kind of transfer gives a text of its own, so it cannot be taken for the empty string
    // of a successful load.
    return transfer.kind == Transfer::Kind::Fatal ? transfer.message : "transfer";
  }
  return "";
}

TEST(LoadTest, LoadsTheFirstStepsDatabase) {
  test::Rig rig;
  // The scripted platform holds files in memory under their DOS names, so the real database is
  // read from the source tree and stored under the name the load looks for.
  rig.files.files["YRN01A.DAT"] = ReadSourceFile("tests/games/first-steps/YRN01A.DAT");
  rig->settings.DatabaseDirectory = "\\GAMES";
  rig->settings.PictureDirectory = "\\GAMES\\PAK";
  ASSERT_EQ(Load(rig), "");

  const World& w = rig->world;
  EXPECT_EQ(w.db.header.DatabaseId, "TEST");
  EXPECT_EQ(w.db.header.MaxActionWord, 85);
  // Element 85 is the end of the table according to the header, so this checks that the whole
  // table was read in step.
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
  // The order counts: the database directory is entered first, then the picture directory.
  EXPECT_EQ(rig.files.directories, (std::vector<std::string>{"\\GAMES", "\\GAMES\\PAK"}));
  EXPECT_EQ(rig->CarryLimitText, "I've too much to carry. Try -TAKE INVENTORY-");
  EXPECT_EQ(rig->TooManyElementsText,
            "Your sentence has too many elements for me to understand. Please try to simplify it.");

  const std::string tape = rig.Finish();
  EXPECT_NE(tape.find("Database version: 2.1 now loading!\n"), std::string::npos) << tape;
  std::string memory = "Memory/string free";
  // The number is taken from the loaded world, so the test holds if the database text grows. It
  // checks that the line shown and the world agree.
  AppendNumberText(memory, w.TextBytesFree());
  EXPECT_NE(tape.find(memory + "\n"), std::string::npos) << tape;
  EXPECT_GT(w.TextBytesFree(), 0);
}

TEST(LoadTest, EveryLoadGivesTheSameStartState) {
  for (int columns : {40, 80}) {
    test::Rig rig(columns);
    rig.files.files["YRN01A.DAT"] = ReadSourceFile("tests/games/first-steps/YRN01A.DAT");
    ASSERT_EQ(Load(rig), "");
    // This must be a copy: the play and the second load below change the world's state in place.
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
    // The whole game state is compared at once, so a leftover in a field not changed above would
    // fail too. The fields checked after it lie outside that state.
    EXPECT_TRUE(rig->world.state == first);
    EXPECT_FALSE(rig->PrinterEcho);
    EXPECT_EQ(rig->SaveFileName, "SAVEGX.DAT");
    EXPECT_FALSE(rig->scan.FirstCommandEntryKnown);
    EXPECT_EQ(rig->parser.PendingCommandStart, 0);
    EXPECT_EQ(rig->pictures.PictureCacheFill, 0);
    EXPECT_EQ(rig->pictures.PictureCacheCount, 0);

    // One flag depends on the screen width: pictures are on at 40 columns and off at 80. The rest
    // start false.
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
    // The array began as zeros and four entries were set, so this also proves that every other
    // variable starts at 0.
    EXPECT_EQ(first.Vars, vars);
  }
}

TEST(LoadTest, ASecondLoadKeepsNothingOfTheFirstGamesTables) {
  test::Rig rig;
  rig.files.files["YRN01A.DAT"] = ReadSourceFile("tests/games/first-steps/YRN01A.DAT");
  ASSERT_EQ(Load(rig), "");
  // The first world is copied because its header gives the loop limits below, and the second load
  // overwrites the one in the rig.
  const World first = rig->world;
  // Without a message beyond number 1 the first loop below would run no checks and pass for
  // nothing.
  ASSERT_GT(first.db.header.MaxMessage, 1);

  // The smaller game: two messages, one item, two nouns and verbs.
  rig.files.files["YRN01A.DAT"] = kMini;
  ASSERT_EQ(Load(rig), "");
  const AdventureDatabase& db = rig->world.db;
  EXPECT_EQ(db.Messages[1], "Hello, world");
  // The small game fills messages 0 and 1, so numbers from 2 up to the first game's last must have
  // been emptied.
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
  // The same text is parsed into a world that never held another game, which gives the free space
  // to expect.
  ASSERT_TRUE(ParseDatabase(kMini, mini, error)) << error.Text();
  EXPECT_EQ(rig->world.TextBytesFree(), mini.TextBytesFree());
}

TEST(LoadTest, FindsTheDatabaseByItsPattern) {
  struct Case {
    int16_t adventure;
    std::string expected;  // the file loaded, or the fatal message
  };
  // The last two digits of the number make the pattern, wrapped into 0 to 99: 152 looks for 52 and
  // -5 for 95. The number 99 finds YRN07B.DAT although no file name contains 99.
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
    // This name lacks the leading zero and the letter, so adventure 5, which looks for YRN05?.DAT,
    // must not pick it up.
    rig.files.files["YRN5.DAT"] = kMini;
    rig->settings.AdventureNumber = c.adventure;
    const std::string fatal = Load(rig);
    // A failed load is compared by its message and a successful one by the file name, so one
    // expected string serves both.
    EXPECT_EQ(fatal.empty() ? rig->DatabaseName : fatal, c.expected) << "adventure " << c.adventure;
  }

  // A database named on the command line is loaded whatever the pattern.
  RunOptions options;
  options.DatabaseFile = "other.txt";
  test::Rig named(80, options);
  // The option is in lower case and the stored name in upper case, and the load must still find
  // it.
  named.files.files["OTHER.TXT"] = kMini;
  named->settings.AdventureNumber = 3;
  EXPECT_EQ(Load(named), "");
  EXPECT_EQ(named->world.db.header.DatabaseId, "MINI");
  named.files.files.clear();
  // The message repeats the name as the option gave it, in lower case.
  EXPECT_EQ(Load(named), "Cannot read the database file other.txt");
}

TEST(LoadTest, ShowsTheVersionWithoutSuperfluousDigits) {
  // The version is stored in hundredths. Zeros at the end and a zero before the point are dropped,
  // and a blank takes the place of a plus sign: 210 shows as " 2.1 " and -5 as "-.05 ".
  const std::pair<const char*, const char*> cases[] = {
      {"210", " 2.1 "}, {"50", " .5 "},    {"100", " 1 "},  {"0", " 0 "},
      {"1", " .01 "},   {"-250", "-2.5 "}, {"-5", "-.05 "}, {"32767", " 327.67 "},
  };
  for (const auto& [version, shown] : cases) {
    test::Rig rig;
    rig.files.files["YRN01A.DAT"] = Replaced(kMini, ",210,", std::string(",") + version + ",");
    ASSERT_EQ(Load(rig), "");
    // No blanks are added around the number because each shown text brings its own.
    const std::string line = std::string("Database version:") + shown + "now loading!\n";
    EXPECT_NE(rig.Finish().find(line), std::string::npos) << line;
  }
}

TEST(LoadTest, ABrokenDatabaseStopsWithItsNameBeforeTheReason) {
  // The version line has been shown when the header was whole.
  test::Rig rig;
  // 99999 does not fit a 16-bit number. It stands in the action table, which is read after the
  // header, so the version line is already out when the load stops.
  rig.files.files["YRN01A.DAT"] = Replaced(kMini, "1,2,3", "1,2,99999");
  EXPECT_EQ(Load(rig), "YRN01A.DAT: action table, entry 2, line 3: number outside -32768..32767");
  EXPECT_NE(rig.Finish().find("Database version: 2.1 now loading!"), std::string::npos);
  // A broken header stops before it.
  test::Rig header;
  // 129 is one above the highest table end allowed, so the load fails inside the header.
  header.files.files["YRN01A.DAT"] = Replaced(kMini, "0,2,1,1,1,", "129,2,1,1,1,");
  EXPECT_EQ(Load(header), "YRN01A.DAT: header, field 2, line 2: table end 129 outside -1..128");
  EXPECT_EQ(header.Finish().find("Database version"), std::string::npos);
}

}  // namespace
}  // namespace yarn

namespace yarn {
namespace {

// The source map beside the database is made only when a source line is
// first asked for, and then only when it was written for this database.
TEST(LoadTest, TheSourceMapIsReadWhenFirstNeededAndOnlyIfItFits) {
  const std::string database = test::ReadSourceFile("tests/games/first-steps/YRN01A.DAT");
  for (const bool fits : {true, false}) {
    SCOPED_TRACE(fits ? "written for this database" : "written for another build");
    SourceMap map;
    map.source = "first.yarn";
    // One added blank is enough to give another stamp, so the second map belongs to a database
    // that differs by a single byte.
    map.database = DatabaseStamp(fits ? database : database + " ");
    map.entries = {{0, 0, 7}};
    test::Rig rig;
    rig.files.files["YRN01A.DAT"] = database;
    rig.files.files["YRN01A.MAP"] = WriteSourceMap(map);
    ASSERT_EQ(Load(rig), "");
    // This must come before the first call of SourceLines, which is what reads the map.
    EXPECT_TRUE(rig->sourceMap.empty());  // not read at the load
    EXPECT_EQ(rig->SourceLines().LineOfElement(3), fits ? 7 : 0);
    EXPECT_EQ(rig->SourceLines().source, fits ? "first.yarn" : "");
  }
}

}  // namespace
}  // namespace yarn
