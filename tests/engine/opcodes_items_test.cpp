// Tests of the opcodes for items and the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/opcodes_fixture.h"
#include "text/output.h"

namespace yarn {
namespace {

using test::OpcodeRig;

// Opcode 52 is run on item 4 against a preset load. The handler has to count the items located at
// ITEM_CARRIED itself, because the rig never sets VAR_CARRIED_COUNT. It refuses once that count
// has reached the limit: items 1, 2 and 3 with limit 3 are refused, while 0, 1 and 2 count as two
// and leave space. Limit 0 refuses even with empty hands.
TEST(ItemOpcodes, TakeCountsCarriedItemsAfreshWithoutItemZero) {
  struct Case {
    std::vector<int> carried;
    int limit;
    bool taken;
  } cases[] = {
      {{1, 2, 3}, 3, false},    {{0, 1, 2}, 3, true},  // item 0 does not count
      {{1, 2, 3, 5}, 2, false},                        // more than the limit, as opcode 74 can leave it
      {{}, 0, false},           {{4}, 2, true},        // taking a carried item again is not refused
  };
  for (const Case& c : cases) {
    OpcodeRig rig;
    // Room 7 is set before the carried list is applied, so the row that already carries item 4
    // overrides it; in the refused rows it shows that the item did not move.
    rig.Location(4) = 7;
    int counted = 0;
    for (int item : c.carried) {
      rig.Location(item) = ITEM_CARRIED;
      if (item != 0) ++counted;
    }
    rig.Var(VAR_CARRY_LIMIT) = static_cast<int16_t>(c.limit);
    Continue next = rig.Run(52, {4});
    if (c.taken) {
      EXPECT_EQ(next, Continue::EndOfAction);
      EXPECT_EQ(rig.Location(4), ITEM_CARRIED);
      // One is added without regard to where item 4 was: in the row {4} one item is counted and
      // the variable ends at 2, though only one item is carried.
      EXPECT_EQ(rig.Var(VAR_CARRIED_COUNT), counted + 1);
      EXPECT_EQ(rig.Row(1), "");
    } else {
      // Refused: the argument stays unread and the entry's other actions are dropped.
      EXPECT_EQ(next, Continue::EndOfEntry);
      // Position 0 is the opcode's own element; the item number would be at 1.
      EXPECT_EQ(rig->scan.TablePos, 0);
      EXPECT_EQ(rig.Location(4), 7);
      EXPECT_EQ(rig.Var(VAR_CARRIED_COUNT), counted);
      EXPECT_EQ(rig.Row(1), "I've too much to carry. Try -TAKE INVENTORY-");
      EXPECT_EQ(rig->screen.Row(), 2);
      EXPECT_EQ(rig->screen.Column(), 1);
    }
  }
}

// An item argument of 998, 999 or 997 stands for the item held in VAR_NOUN_ITEM, VAR_NOUN2_ITEM or
// VAR_WITH_ITEM. A room argument is stored unchanged, so opcode 62 with {1, 998} leaves item 1 in
// "room" 998.
TEST(ItemOpcodes, MovesUseItemFormsButRoomsAsWritten) {
  struct Case {
    int opcode;
    std::vector<int> args;
    std::vector<int> before;  // locations of items 0..5
    std::vector<int> after;
  } cases[] = {
      {53, {998}, {0, 0, -1, 0, 0, 0}, {0, 0, 4, 0, 0, 0}},  // noun item 2 dropped in room 4
      {59, {999}, {0, 0, 0, 6, 0, 0}, {0, 0, 0, 0, 0, 0}},   // second-noun item 3
      {62, {1, 998}, {0, 5, 0, 0, 0, 0}, {0, 998, 0, 0, 0, 0}},
      {62, {997, 50}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 50}},  // with-item 5
      {72, {1, 2}, {0, -1, 7, 0, 0, 0}, {0, 7, -1, 0, 0, 0}},
      {75, {1, 2}, {0, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {75, {0, 3}, {9, 0, 0, -1, 0, 0}, {-1, 0, 0, -1, 0, 0}},
      {74, {5}, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    OpcodeRig rig;
    // The room and the three items all differ, so a form resolved through the wrong variable
    // changes the wrong location.
    rig.Var(VAR_ROOM) = 4;
    rig.Var(VAR_NOUN_ITEM) = 2;
    rig.Var(VAR_NOUN2_ITEM) = 3;
    rig.Var(VAR_WITH_ITEM) = 5;
    rig.Var(VAR_CARRY_LIMIT) = 0;  // opcode 74 checks no limit
    for (int i = 0; i <= 5; ++i) rig.Location(i) = static_cast<int16_t>(c.before[static_cast<size_t>(i)]);
    rig.Run(c.opcode, c.args);
    for (int i = 0; i <= 5; ++i)
      EXPECT_EQ(rig.Location(i), c.after[static_cast<size_t>(i)]) << "opcode " << c.opcode << " item " << i;
    // Opcodes 72, 74 and 75 each make an item carried here, yet the count stays 0; only the
    // locations tell what is carried.
    EXPECT_EQ(rig.Var(VAR_CARRIED_COUNT), 0) << c.opcode;
  }
}

TEST(ItemOpcodes, GoToUsesTheRoomAsWrittenAndMarksThePicture) {
  OpcodeRig rig;
  // Had 998 been resolved as an item form, the room would have become 3.
  rig.Var(VAR_NOUN_ITEM) = 3;
  rig.Run(54, {998});
  EXPECT_EQ(rig.Var(VAR_ROOM), 998);
  EXPECT_EQ(rig.Flag(FLAG_PICTURE_STALE), kTrue);
}

TEST(ItemOpcodes, DeathInDarknessDescribesTheLimboRoomInFull) {
  OpcodeRig rig;
  rig.Var(VAR_ROOM) = 2;
  rig.Var(VAR_LIMBO_ROOM) = 9;
  // The flag must be cleared before the room is described, or the text would be the darkness
  // message instead of "Room 9."
  rig.Flag(FLAG_DARK) = kTrue;
  EXPECT_EQ(rig.Run(61), Continue::EndOfAction);
  EXPECT_EQ(rig.Var(VAR_ROOM), 9);
  EXPECT_EQ(rig.Flag(FLAG_DARK), kFalse);
  EXPECT_EQ(rig.Flag(FLAG_PICTURE_STALE), kTrue);
  EXPECT_EQ(rig.Row(1), "I'm dead...");
  // The two rows are joined so that the check holds whichever of them the description lands on.
  std::string shown = rig.Row(2) + rig.Row(3);
  EXPECT_NE(shown.find("Room 9."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("too dark"), std::string::npos) << shown;
}

// Leading blanks and letter case are ignored, and only the start of the answer counts: "ok no"
// plays again, as does an empty line.
TEST(ItemOpcodes, GameOverEndsOnlyOnAnAnswerBeginningWithN) {
  struct Case {
    const char* answer;
    Transfer::Kind kind;
  } cases[] = {
      {"no", Transfer::Kind::EndProgram}, {"  Nope", Transfer::Kind::EndProgram},
      {"n", Transfer::Kind::EndProgram},  {"yes", Transfer::Kind::PlayAgain},
      {"", Transfer::Kind::PlayAgain},    {"ok no", Transfer::Kind::PlayAgain},
  };
  for (const Case& c : cases) {
    OpcodeRig rig;
    rig.keyboard.lines.push_back(c.answer);
    try {
      rig.Run(63);
      // Opcode 63 must leave by throwing a Transfer, so coming back from Run is itself a failure.
      ADD_FAILURE() << "opcode 63 returned for " << c.answer;
    } catch (const Transfer& t) {
      EXPECT_EQ(t.kind, c.kind) << c.answer;
      EXPECT_EQ(t.status, 0) << c.answer;
    }
    bool ended = c.kind == Transfer::Kind::EndProgram;
    // The directory change belongs to ending the program; playing again must leave the list empty.
    EXPECT_EQ(rig.files.directories,
              ended ? std::vector<std::string>{"\\YARNSPIN"} : std::vector<std::string>{})
        << c.answer;
    EXPECT_EQ(rig.Row(1).rfind("The game is now over. Do you want to play again?", 0), 0u) << rig.Row(1);
  }
}

// N at the play-again question asks the front-end "Quit without saving?"
// when a line played before the ending one is unsaved; a no asks about
// playing again once more. Without a front-end's panel (plain play) it ends.
TEST(ItemOpcodes, GameOverAsksBeforeEndingUnsavedPlay) {
  struct AskingPanel : Panel {
    std::vector<bool> answers;  // the player's answers, in turn
    std::vector<std::string> asked;
    void Hint(std::string_view) override {}
    bool Confirm(std::string_view question) override {
      asked.emplace_back(question);
      // With no answers left the panel says yes, so an unexpected question ends the game and shows
      // up in the asked count instead of prompting for more input.
      const bool yes = answers.empty() || answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return yes;
    }
    void Place(std::string_view) override {}
    std::string_view KeyHelp() const override { return {}; }
  };
  struct Case {
    const char* what;
    // The question needs all three: a panel, play before the ending line, and play since the last
    // save. Each row without a question turns off exactly one of them.
    bool panel, playedBefore, playedSince;
    std::vector<bool> answers;
    std::vector<std::string> typed;
    size_t asked;
    Transfer::Kind kind;
  } cases[] = {
      {"plain play", false, true, true, {}, {"n"}, 0, Transfer::Kind::EndProgram},
      {"unsaved, yes", true, true, true, {true}, {"n"}, 1, Transfer::Kind::EndProgram},
      {"unsaved, no, then play again", true, true, true, {false}, {"n", "y"}, 1, Transfer::Kind::PlayAgain},
      {"saved just before QUIT", true, false, true, {}, {"n"}, 0, Transfer::Kind::EndProgram},
      {"saved on the ending line", true, true, false, {}, {"n"}, 0, Transfer::Kind::EndProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpcodeRig rig;
    AskingPanel panel;
    panel.answers = c.answers;
    if (c.panel) rig->panel = &panel;
    rig->PlayedBeforeLine = c.playedBefore;
    rig->PlayedSinceSave = c.playedSince;
    // The second line, "y", is read only after the panel's no has brought the play-again question
    // back.
    rig.keyboard.lines.assign(c.typed.begin(), c.typed.end());
    try {
      rig.Run(63);
      ADD_FAILURE() << "opcode 63 returned";
    } catch (const Transfer& t) {
      EXPECT_EQ(t.kind, c.kind);
    }
    EXPECT_EQ(panel.asked.size(), c.asked);
    if (c.asked > 0) {
      EXPECT_EQ(panel.asked[0], kQuitQuestion);
    }
  }
}

TEST(ItemOpcodes, InventoryOfNothingIsALineOfItsOwn) {
  OpcodeRig rig;
  // Printing a message first leaves text on row 1, so opcode 66 has to start a new row before its
  // own line and end that one too.
  rig->MessageOut = "Hello";
  PrintMessage(*rig);
  rig.Run(66);
  EXPECT_EQ(rig.Row(1), "Hello");
  EXPECT_EQ(rig.Row(2), "I'm carrying nothing at all.");
  EXPECT_EQ(rig->screen.Row(), 3);
  EXPECT_EQ(rig->screen.Column(), 1);
}

// Item 0 is listed here although opcode 52 leaves it out of its count.
TEST(ItemOpcodes, InventoryListsTheCarriedItems) {
  OpcodeRig rig;
  rig.Location(0) = ITEM_CARRIED;
  rig.Location(2) = ITEM_CARRIED;
  rig.Run(66);
  EXPECT_EQ(rig.Row(2), "I'm carrying a lamp, and a knife.");
}

}  // namespace
}  // namespace yarn
