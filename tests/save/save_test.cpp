// Tests of saving and restoring games and of the saved-game file.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>

#include "save/save.h"
#include "support/picture_bodies.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"

namespace yarn {
namespace {

// Arrays are compared over their whole capacity, not just up to the header's maxima. RoomTable
// includes the picture column, which a restore does not take from the file, so a caller that
// expects restored values must first put the right pictures into its expected state.
bool SameState(const GameState& a, const GameState& b) {
  return a.AddresseeCode == b.AddresseeCode && a.ItemLocation == b.ItemLocation &&
         a.ItemFlags == b.ItemFlags && a.Flags == b.Flags && a.Vars == b.Vars && a.RoomTable == b.RoomTable;
}

// A game of items 0..10, rooms 0..20 and messages 0..60.
class SaveTest : public ::testing::Test {
 protected:
  // The rig member is already built when this body runs, so in() can be used here. The maxima set
  // here fix the file's length and the ranges that Fill keeps to.
  SaveTest() {
    auto& h = in().world.db.header;
    h.DatabaseId = "TEST";
    h.MaxItem = 10;
    h.MaxRoom = 20;
    h.MaxMessage = 60;
    Fill(in().world.state, 1);
  }
  Interpreter& in() { return *rig; }

  // Values from `seed` that vary from one to the next, negative ones
  // included, and that all lie inside the game's tables where the value
  // refers to one; room pictures too.
  static void Fill(GameState& s, int seed) {
    int v = seed;
    auto next = [&v](int low, int high) { return static_cast<int16_t>(low + (v++ * 37) % (high - low + 1)); };
    s.AddresseeCode = next(0, 51);
    for (int i = 0; i <= 10; ++i) {
      s.ItemLocation[static_cast<size_t>(i)] = next(-1, 20);
      s.ItemFlags[static_cast<size_t>(i)] = next(-300, 300);
    }
    for (size_t i = 0; i < kFlagCount; ++i) {
      s.Flags[i] = next(-300, 300);
      s.Vars[i] = next(-300, 300);
    }
    s.Vars[VAR_ROOM] = next(1, 20);
    s.Vars[VAR_LIMBO_ROOM] = next(0, 20);
    for (int r = 0; r <= 20; ++r) {
      auto& row = s.RoomTable[static_cast<size_t>(r)];
      for (int d = ROOM_NORTH; d <= ROOM_DOWN; ++d) row[static_cast<size_t>(d)] = next(0, 20);
      row[ROOM_DESCRIPTION] = next(76, 136);
      row[ROOM_PICTURE] = next(-300, 300);
    }
  }

  // Rows are joined with line ends, so a phrase that wraps onto a second row is not found by a
  // search of this text.
  std::string Screen() {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += rig.screen.RowText(row) + "\n";
    return text;
  }
  // Asking for a name that is not there creates an empty file under it. Tests that care whether a
  // file exists therefore use count() on the map.
  std::string& File(const std::string& name) { return rig.files.files[name]; }

  test::Rig rig{80};
};

TEST_F(SaveTest, FileHoldsOneNumberALineInTheGivenOrder) {
  GameState& s = in().world.state;
  s.AddresseeCode = -3;
  s.ItemLocation[0] = 5;
  s.ItemFlags[10] = -1;
  s.Flags[0] = -1;
  s.Vars[63] = 32767;
  s.RoomTable[0][0] = 0;
  s.RoomTable[20][ROOM_DESCRIPTION] = 140;
  rig.keyboard.lines = {"x", "5", "c"};
  SaveGame(in());

  EXPECT_EQ(test::Count(Screen(), "SAVE GAME AREA (A-D)"), 3u) << Screen();
  EXPECT_EQ(in().SaveFileName, "SAVEGC.DAT");
  ASSERT_TRUE(rig.files.files.count("SAVEGC.DAT"));
  std::vector<std::string> lines;
  std::istringstream file(File("SAVEGC.DAT"));
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 298u);  // 1 + 2 x 11 + 128 + 7 x 21
  const std::regex numberLine("[ -][0-9]+ \r");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, numberLine)) << line;
  EXPECT_EQ(lines[0], "-3 \r");
  EXPECT_EQ(lines[1], " 5 \r");        // item 0 location
  EXPECT_EQ(lines[22], "-1 \r");       // item 10 flags
  EXPECT_EQ(lines[23], "-1 \r");       // flag 0
  EXPECT_EQ(lines[150], " 32767 \r");  // variable 63
  EXPECT_EQ(lines[151], " 0 \r");      // room 0, north
  EXPECT_EQ(lines[297], " 140 \r");    // room 20, description
}

TEST_F(SaveTest, RestoreIntoAFreshGameReproducesEverySavedValue) {
  rig.keyboard.lines = {"a"};
  SaveGame(in());
  const GameState saved = in().world.state;

  GameState fresh;
  // Another seed makes the running game differ from the saved one, so that a restore which did
  // nothing would show.
  Fill(fresh, 5000);
  in().world.state = fresh;
  rig.keyboard.lines = {"y", "a"};
  RestoreDialogue(in());

  GameState expected = saved;
  // The loop covers the full capacity, as SameState does, and not only rooms 0 to 20.
  for (int r = 0; r < kRoomCapacity; ++r)  // room pictures come from the database
    expected.RoomTable[static_cast<size_t>(r)][ROOM_PICTURE] =
        fresh.RoomTable[static_cast<size_t>(r)][ROOM_PICTURE];
  EXPECT_TRUE(SameState(in().world.state, expected));
  EXPECT_EQ(test::Count(Screen(), "Save area not found!"), 0u);
}

TEST(SaveRestore, ARestoreRedrawsThePictureOfTheRestoredRoom) {
  test::Rig rig(40);
  Interpreter& in = *rig;
  in.world.db.header.DatabaseId = "PICTURES";
  in.world.db.header.MaxRoom = 3;
  in.world.db.header.MaxMessage = 0;
  in.world.state.RoomTable[2][ROOM_PICTURE] = 7;
  in.world.state.RoomTable[3][ROOM_PICTURE] = 8;
  in.Flag(FLAG_PICTURES_ON) = kTrue;
  in.Var(VAR_ROOM) = 2;
  rig.files.files["R007.PAK"] = test::FillPak(0, 4, 0x11);
  rig.keyboard.lines = {"a"};
  SaveGame(in);

  // Elsewhere with another picture on the screen; the restore brings back room 2.
  in.Var(VAR_ROOM) = 3;
  // 0xEE stands in neither picture data nor blank memory here, so byte 0 turning into 0x11 shows
  // that R007 was drawn anew.
  rig.screen.Video().fill(0xEE);
  rig.keyboard.lines = {"y", "a"};
  RestoreDialogue(in);
  EXPECT_EQ(in.Var(VAR_ROOM), 2);
  EXPECT_EQ(in.pictures.LoadedPictureName, "R007");
  EXPECT_EQ(rig.screen.Video()[0], 0x11) << "the restored room's picture is drawn";

  // A restore that fails draws nothing.
  rig.screen.Video().fill(0xEE);
  // Without the file the restore fails. The current room is still 2, whose picture would put 0x11
  // back if anything were drawn.
  rig.files.files.erase("SAVEGA.DAT");
  rig.keyboard.lines = {"y", "a"};
  RestoreDialogue(in);
  EXPECT_EQ(rig.screen.Video()[0], 0xEE);
}

TEST_F(SaveTest, RestoreDialogueAnswers) {
  for (char area : {'A', 'B', 'C', 'D'}) {
    GameState s = in().world.state;
    // Each area's file carries its own number, A 1 to D 4, so the addressee after a restore tells
    // which file was read.
    s.AddresseeCode = static_cast<int16_t>(area - 'A' + 1);
    in().world.state = s;
    rig.keyboard.lines = {std::string(1, area)};
    SaveGame(in());
  }
  struct Case {
    std::vector<std::string> answers;
    int16_t addressee;  // 0: nothing restored
  };
  const std::vector<Case> cases = {
      {{"b"}, 2},    // an area letter restores at once
      {{" c "}, 3},  // blanks around the answer are dropped
      {{"N"}, 0},           {{""}, 0},
      {{"yes", "d"}, 4},    {{"y", "x", "n"}, 0},  // a wrong area starts again from the first question
      {{"y", "x", "a"}, 1},
  };
  for (const Case& c : cases) {
    in().world.state.AddresseeCode = 0;
    rig.keyboard.lines.assign(c.answers.begin(), c.answers.end());
    RestoreDialogue(in());
    EXPECT_EQ(in().world.state.AddresseeCode, c.addressee) << c.answers.front();
    // No answer may be left over: this shows that the dialogue asked as many questions as the case
    // expects.
    EXPECT_TRUE(rig.keyboard.lines.empty()) << c.answers.front();
  }
  EXPECT_EQ(test::Count(Screen(), "Save area not found!"), 0u);
}

// An empty answer (Escape empties the line) to the save question saves
// nothing and says so; the notice row shows what each area holds: the room
// of the game saved there, or that it is empty.
TEST_F(SaveTest, AnEmptyAnswerIsNotSavedAndTheAreasAreShown) {
  struct HintPanel : Panel {
    std::vector<std::string> hints;
    void Hint(std::string_view text) override { hints.emplace_back(text); }
    bool Confirm(std::string_view) override { return true; }
    void Place(std::string_view) override {}
    std::string_view KeyHelp() const override { return {}; }
  } panel;
  in().panel = &panel;
  GameState& s = in().world.state;
  s.Vars[VAR_ROOM] = 4;
  s.RoomTable[4][ROOM_DESCRIPTION] = 76 + 30;
  in().world.db.Messages[30] = "*Dusty attic, full of boxes.";
  rig.keyboard.lines = {"b"};
  SaveGame(in());
  ASSERT_TRUE(rig.files.files.count("SAVEGB.DAT"));
  in().PlayedSinceSave = true;
  rig.keyboard.lines = {""};
  SaveGame(in());
  EXPECT_EQ(test::Count(Screen(), "SAVE GAME AREA (A-D)"), 2u) << Screen();
  EXPECT_NE(Screen().find("\nNot saved."), std::string::npos) << Screen();
  EXPECT_TRUE(in().PlayedSinceSave);
  EXPECT_EQ(rig.files.files.size(), 1u);
  ASSERT_EQ(panel.hints.size(), 2u);
  EXPECT_EQ(panel.hints[1], "A: empty  B: Dusty attic  C: empty  D: empty");
  // The restore's question shows them too; an answer that is no area
  // restores nothing.
  rig.keyboard.lines = {"x"};
  EXPECT_FALSE(RestoreChosenArea(in()));
  EXPECT_EQ(panel.hints.back(), "A: empty  B: Dusty attic  C: empty  D: empty");
  EXPECT_NE(Screen().find("Not restored."), std::string::npos) << Screen();
}

TEST_F(SaveTest, BadFilesLeaveTheGameAsItWas) {
  rig.keyboard.lines = {"b"};
  SaveGame(in());
  const std::string good = File("SAVEGB.DAT");
  std::string shortFile = good.substr(0, good.rfind(" \r\n", good.size() - 4) + 3);  // 297 lines
  std::string malformed = good;
  malformed.replace(malformed.find(" \r\n") + 3, 1, "x");
  const GameState before = [] {
    GameState s;
    Fill(s, 777);
    return s;
  }();

  int failures = 0;
  // no file, a file one value short, a file with a malformed number
  for (const std::optional<std::string>& file :
       {std::optional<std::string>(), std::optional(shortFile), std::optional(malformed)}) {
    if (file)
      File("SAVEGB.DAT") = *file;
    else
      rig.files.files.erase("SAVEGB.DAT");
    in().world.state = before;
    rig.keyboard.lines = {"b"};
    RestoreDialogue(in());
    EXPECT_TRUE(SameState(in().world.state, before));
    EXPECT_EQ(test::Count(Screen(), "Save area not found!"), static_cast<size_t>(++failures)) << Screen();
  }

  // Text where a number belongs is another file than a save.
  File("SAVEGB.DAT") = good.substr(0, good.size() - 6) + "lamp \r\n";
  in().world.state = before;
  rig.keyboard.lines = {"b"};
  RestoreDialogue(in());
  EXPECT_TRUE(SameState(in().world.state, before));
  EXPECT_EQ(test::Count(Screen(), "Save area not found!"), static_cast<size_t>(++failures)) << Screen();

  // Only the fields the game needs are read: what follows them (a file
  // written for a larger database, blank lines) is left unread.
  for (const std::string& file : {good + " 99 \r\n", good + "x\r\n", good + "\r\n \r\n"}) {
    File("SAVEGB.DAT") = file;
    in().world.state = before;
    rig.keyboard.lines = {"b"};
    RestoreDialogue(in());
    EXPECT_FALSE(SameState(in().world.state, before)) << file.substr(file.size() - 8);
    EXPECT_EQ(test::Count(Screen(), "Save area not found!"), static_cast<size_t>(failures));
  }
}

// A state is judged on its own terms, whatever the game held before the
// restore: what the game's own opcodes and tables can produce restores, what
// no game in play can hold is refused whole.
TEST_F(SaveTest, ARestoreTakesWhatAGameCanHoldAndRefusesWhatNoneCan) {
  rig.keyboard.lines = {"c"};
  SaveGame(in());
  const GameState saved = in().world.state;
  struct Case {
    const char* what;
    void (*change)(GameState&);
    bool restores;
  } cases[] = {
      {"item in no room", [](GameState& s) { s.ItemLocation[10] = 21; }, true},
      {"item at a negative place", [](GameState& s) { s.ItemLocation[0] = -2; }, true},
      {"limbo room outside", [](GameState& s) { s.Vars[VAR_LIMBO_ROOM] = -1; }, true},
      {"exit to no room", [](GameState& s) { s.RoomTable[20][ROOM_DOWN] = 300; }, true},
      {"negative exit", [](GameState& s) { s.RoomTable[0][ROOM_NORTH] = -40; }, true},
      {"description below the messages", [](GameState& s) { s.RoomTable[3][ROOM_DESCRIPTION] = 75; }, true},
      {"description beyond the messages", [](GameState& s) { s.RoomTable[3][ROOM_DESCRIPTION] = 137; }, true},
      {"the last room", [](GameState& s) { s.Vars[VAR_ROOM] = 20; }, true},
      {"addressee below the messages", [](GameState& s) { s.AddresseeCode = -1; }, false},
      {"addressee beyond the messages", [](GameState& s) { s.AddresseeCode = 76 + 61; }, false},
      {"addressee between the two ranges", [](GameState& s) { s.AddresseeCode = 60; }, false},
      {"current room 0", [](GameState& s) { s.Vars[VAR_ROOM] = 0; }, false},
      {"current room outside", [](GameState& s) { s.Vars[VAR_ROOM] = 21; }, false},
      {"current room negative", [](GameState& s) { s.Vars[VAR_ROOM] = -1; }, false},
  };
  for (const Case& c : cases) {
    // Before the restore the game holds the very same value, or another one:
    // neither changes the judgement.
    for (const bool sameBefore : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (sameBefore ? ", held before" : ""));
      in().world.state = saved;
      c.change(in().world.state);
      const GameState changed = in().world.state;
      rig.keyboard.lines = {"c"};
      SaveGame(in());
      GameState before;
      Fill(before, 4321);
      if (sameBefore) before = changed;
      before.Flags[7] = 99;  // so that a restore always shows
      in().world.state = before;
      rig.screen.Clear();
      rig.keyboard.lines = {"c"};
      RestoreDialogue(in());
      GameState expected = c.restores ? changed : before;
      for (size_t r = 0; r < kRoomCapacity; ++r)  // room pictures stay the database's
        expected.RoomTable[r][ROOM_PICTURE] = before.RoomTable[r][ROOM_PICTURE];
      EXPECT_TRUE(SameState(in().world.state, expected));
      EXPECT_EQ(test::Count(Screen(), "Save area not found!"), c.restores ? 0u : 1u);
    }
  }
}

TEST_F(SaveTest, LarkGamesUseAreaAWithoutAsking) {
  in().world.db.header.DatabaseId = "LARK01";
  SaveGame(in());
  EXPECT_TRUE(rig.files.files.count("SAVEGA.DAT"));
  EXPECT_EQ(test::Count(Screen(), "SAVE GAME AREA"), 0u);

  const GameState saved = in().world.state;
  // The room pictures stay those of this blank state after the restore, so the variables are
  // compared below and not the whole state.
  in().world.state = GameState{};
  rig.keyboard.lines = {"y"};
  RestoreDialogue(in());
  EXPECT_TRUE(rig.keyboard.lines.empty());
  EXPECT_EQ(test::Count(Screen(), "Which save game area"), 0u);
  EXPECT_EQ(in().world.state.Vars, saved.Vars);
}

TEST_F(SaveTest, FailedWriteKeepsTheOldFile) {
  File("SAVEGB.DAT") = "old game";
  // The write fails while an older file exists. That file must survive, and the player sees the
  // same message as for a failed restore.
  rig.files.failWrites = true;
  rig.keyboard.lines = {"b"};
  SaveGame(in());
  EXPECT_EQ(File("SAVEGB.DAT"), "old game");
  EXPECT_EQ(test::Count(Screen(), "Save area not found!"), 1u);
}

TEST_F(SaveTest, AFailedSaveSaysWhyOnceBesideTheGamesReply) {
  // The flag must stay set when saving fails and is cleared only by the save that succeeds further
  // down.
  in().PlayedSinceSave = true;
  rig.files.failWrites = true;
  rig.keyboard.lines = {"c"};
  SaveGame(in());
  EXPECT_EQ(test::Count(Screen(), "Save area not found!"), 1u);
  EXPECT_EQ(test::Count(Screen(), "not saved"), 0u) << "the reason is not the game's to print";
  EXPECT_EQ(in().LastNotice, "the game was not saved: SAVEGC.DAT cannot be written");
  EXPECT_TRUE(in().PlayedSinceSave);

  rig.files.failWrites = false;
  rig.keyboard.lines = {"c"};
  // Emptied by hand, so that the check after the second save shows that it left no notice of its
  // own.
  in().LastNotice.clear();
  SaveGame(in());
  EXPECT_TRUE(in().LastNotice.empty());
  EXPECT_FALSE(in().PlayedSinceSave);
  EXPECT_FALSE(File("SAVEGC.DAT").empty());
}

TEST_F(SaveTest, TheSaveDirectoryHoldsTheSaveAreas) {
  RunOptions options;
  options.SaveDirectory = "/saves";
  test::Rig elsewhere(80, options);
  // Copying the world brings the header along, so both games have the same table limits, and the
  // same room pictures for the final comparison.
  elsewhere->world = in().world;
  elsewhere.keyboard.lines = {"d"};
  SaveGame(*elsewhere);
  // The file is found under an upper-case path although the option was given in lower case.
  EXPECT_EQ(elsewhere.files.files.count("/SAVES/SAVEGD.DAT"), 1u);
  EXPECT_EQ(elsewhere.files.files.count("SAVEGD.DAT"), 0u);

  elsewhere->PlayedSinceSave = true;
  // Fill makes no value above 300 for a variable, so 999 is certain to be a change that the
  // restore must undo. A restore also clears PlayedSinceSave.
  elsewhere->world.state.Vars[3] = 999;
  elsewhere.keyboard.lines = {"d"};
  RestoreDialogue(*elsewhere);
  EXPECT_TRUE(SameState(elsewhere->world.state, in().world.state));
  EXPECT_FALSE(elsewhere->PlayedSinceSave);
}

}  // namespace
}  // namespace yarn
