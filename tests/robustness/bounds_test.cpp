// Everything that could repeat for ever on bad data or on an input that has
// ended comes to an end: the scan after a million entries, every question
// once the input has ended, and a game that is played again and again once
// no more answers come.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/transfer.h"
#include "engine/opcode_table.h"
#include "engine/scan.h"
#include "parser/parser.h"
#include "play/run.h"
#include "play/startup.h"
#include "save/save.h"
#include "support/entry_builder.h"
#include "support/scripted_platform.h"
#include "world/writer.h"

namespace yarn {
namespace {

using test::Entry;

// Runs `what` and gives the transfer that ended it.
Transfer Ending(const std::function<void()>& what) {
  try {
    what();
  } catch (const Transfer& transfer) {
    return transfer;
  }
  ADD_FAILURE() << "returned without a transfer";
  return {};
}

TEST(Bounds, AScanThatRestartsForEverStopsAfterAMillionEntries) {
  struct Case {
    const char* what;
    std::vector<Entry> table;
    int verb;
    const char* named;  // the entry that restarts the scan, which the error names
  } cases[] = {
      {"automatic pass", {Entry(0, 100).Act(OP_RestartScan)}, 0, "entry 0 at"},
      // The command entry matches again after every restart.
      {"command pass", {Entry(0, 100).Act(1), Entry(5, 0).Act(OP_RestartScan)}, 5, "entry 1 at"},
      // Entry 2 restarts; the millionth entry read is another one.
      {"restart after others",
       {Entry(5, 0).Act(OP_KeepScanning), Entry(0, 0), Entry(5, 0).Act(OP_RestartScan)},
       5,
       "entry 2 at"},
  };
  for (const Case& c : cases) {
    test::Rig rig;
    World& w = rig->world;
    w.db.header.MaxMessage = 1;
    std::vector<int16_t> all;
    for (const Entry& e : c.table) {
      const std::vector<int16_t> b = e.Build();
      all.insert(all.end(), b.begin(), b.end());
    }
    std::copy(all.begin(), all.end(), w.db.ActionTable.begin());
    w.db.header.MaxActionWord = static_cast<int16_t>(all.size() - 1);
    rig->parser.command.Verb = static_cast<int16_t>(c.verb);

    const Transfer end = Ending([&] { ActionScan(*rig); });
    EXPECT_EQ(end.kind, Transfer::Kind::Fatal) << c.what;
    EXPECT_NE(end.message.find("a million entries"), std::string::npos) << c.what << ": " << end.message;
    EXPECT_NE(end.message.find(c.named), std::string::npos) << c.what << ": " << end.message;
    EXPECT_EQ(rig->scan.EntriesRead, 1000001) << c.what;
  }
}

// Items 0 and 1 carry the partial name RED; neither is at hand.
void PartialNames(World& w) {
  w.db.header.MaxNoun = 2;
  w.db.NounWords[1] = ",BOMB,RED#,";
  w.db.NounWords[2] = ",CAR,RED#,";
  w.db.header.MaxItem = 1;
  w.db.ItemName[0] = "red bomb";
  w.db.ItemName[1] = "red car";
  w.db.ItemNoun[0] = 1;
  w.db.ItemNoun[1] = 2;
  w.state.ItemLocation[0] = 7;
  w.state.ItemLocation[1] = 7;
  w.Var(VAR_ROOM) = 1;
}

TEST(Bounds, EveryQuestionEndsTheProgramOnceTheInputHasEnded) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;  // none of them ends the question
    std::function<void(Interpreter&)> ask;
    const char* lastQuestion;  // as the tape shows it, without its trailing blank
  } cases[] = {
      {"columns", {"41", "x", ""}, [](Interpreter& in) { StartUp(in); }, "How many columns(40/80)?"},
      {"partial name",
       {"maybe", ""},
       [](Interpreter& in) {
         PartialNames(in.world);
         LookUpNoun(in, "RED");
       },
       "When you say RED do you mean red bomb ?"},
      {"save area", {"E", "5"}, [](Interpreter& in) { SaveGame(in); }, "SAVE GAME AREA (A-D) ?"},
      {"restore area",
       {"Y", "E", "Y", "?"},
       [](Interpreter& in) { RestoreDialogue(in); },
       "Want to use your old saved game ?"},
  };
  for (const Case& c : cases) {
    test::Rig rig;
    rig->world.db.header.MaxMessage = 0;
    rig.keyboard.lines.assign(c.answers.begin(), c.answers.end());
    const Transfer end = Ending([&] { c.ask(*rig); });
    EXPECT_EQ(end.kind, Transfer::Kind::EndProgram) << c.what;
    EXPECT_EQ(end.status, 0) << c.what;
    const std::string tape = rig.Finish();
    EXPECT_TRUE(tape.ends_with(std::string(c.lastQuestion) + "\n")) << c.what << ":\n" << tape;
  }
}

TEST(Bounds, AGameThatEndsAtOnceIsPlayedAgainOnlyWhileAnswersCome) {
  test::Rig rig;
  World& w = rig->world;
  w.db.header.MaxMessage = 0;
  w.db.Messages[0] = "YOU";
  test::SetActionTable(w, {Entry(0, 100).Act(OP_GameOver)});
  rig.files.files["YRN01A.DAT"] = WriteDatabase(w);
  rig.keyboard.lines = {"80", "y", "yes", ""};

  EXPECT_EQ(yarn::Run(*rig), 0);
  const std::string tape = rig.Finish();
  size_t loads = 0;
  for (size_t at = tape.find("now loading!"); at != std::string::npos; at = tape.find("now loading!", at + 1))
    ++loads;
  EXPECT_EQ(loads, 4u) << tape;
}

}  // namespace
}  // namespace yarn
