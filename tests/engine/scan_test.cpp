// Tests of the action scan: entry selection, the two passes, continuation,
// loops, restarts and the catch-all entry.
#include "engine/scan.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/transfer.h"
#include "engine/opcode_table.h"
#include "play/turn_loop.h"
#include "support/entry_builder.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"

namespace yarn {
namespace {

using test::Entry;

constexpr const char* kNotUnderstood = "I didn't completely understand your commmand. \n";
constexpr const char* kCannotYet = "I can't do that yet. \n";

// Messages "M0".."M60"; item 1 carried, item 2 out of play. What the scan
// prints is read from the printer echo.
struct ScanRig : test::Rig {
  ScanRig() {
    World& w = in->world;
    w.db.header.MaxItem = 5;
    w.db.header.MaxRoom = 5;
    w.db.header.MaxMessage = 60;
    for (int i = 0; i <= 60; ++i) w.db.Messages[static_cast<size_t>(i)] = "M" + std::to_string(i);
    w.state.ItemLocation[1] = ITEM_CARRIED;
    in->PrinterEcho = true;
  }
  void Table(const std::vector<Entry>& entries) {
    std::vector<int16_t> all;
    for (const Entry& e : entries) {
      std::vector<int16_t> b = e.Build();
      all.insert(all.end(), b.begin(), b.end());
    }
    ASSERT_LE(all.size(), static_cast<size_t>(kActionTableCapacity));
    World& w = in->world;
    w.db.ActionTable.fill(0);
    std::copy(all.begin(), all.end(), w.db.ActionTable.begin());
    w.db.header.MaxActionWord = static_cast<int16_t>(all.size() - 1);
    in->scan.FirstCommandEntryKnown = false;
  }
  void Command(int verb, int noun = 0) {
    in->parser.command = {};
    in->parser.command.Verb = static_cast<int16_t>(verb);
    in->parser.command.Noun = static_cast<int16_t>(noun);
  }
  // One scan with the current command; returns what it printed.
  std::string Scan() {
    printer.text.clear();
    screen.MoveTo(1, 1);  // no line wraps in the short texts of a test
    ActionScan(*in);
    return printer.text;
  }
  std::string Automatic() {
    printer.text.clear();
    screen.MoveTo(1, 1);
    AutomaticPass(*in);
    return printer.text;
  }
  std::string ErrorOf() {
    return test::ErrorMessageOf([&] { Scan(); });
  }
};

TEST(ActionScan, QualifierPhasesAgainstCommands) {
  struct Fields {
    int prep, partp, noun2, adverb;
  };
  struct Case {
    const char* shape;
    Entry entry;
    Fields command;
    bool matches;
  } cases[] = {
      {"none", Entry(5, 0), {3, 0, 0, 4}, true},   // prepositions and adverbs untested
      {"none", Entry(5, 0), {0, 2, 1, 0}, false},  // a participle needs a pair
      {"prep 3", Entry(5, 0).Prep(3), {3, 0, 0, 0}, true},
      {"prep 3", Entry(5, 0).Prep(3), {4, 0, 0, 0}, false},
      {"prep 3", Entry(5, 0).Prep(3), {0, 0, 0, 0}, false},
      {"prep 1", Entry(5, 0).Prep(1), {0, 0, 0, 0}, true},
      {"prep 1", Entry(5, 0).Prep(1), {1, 0, 0, 0}, true},
      {"prep 1", Entry(5, 0).Prep(1), {2, 0, 0, 0}, false},
      {"prep 3 or 4", Entry(5, 0).Prep(3).Prep(4), {4, 0, 0, 0}, true},
      {"prep 3 or 4", Entry(5, 0).Prep(3).Prep(4), {3, 0, 0, 0}, true},
      {"prep 0", Entry(5, 0).Prep(0), {9, 0, 0, 0}, true},
      {"partp 2 any", Entry(5, 0).Partp(2, 0), {0, 2, 9, 0}, true},
      {"partp 2 any", Entry(5, 0).Partp(2, 0), {0, 0, 0, 0}, false},
      {"partp 2 noun 7", Entry(5, 0).Partp(2, 7), {0, 2, 7, 0}, true},
      {"partp 2 noun 7", Entry(5, 0).Partp(2, 7), {0, 2, 8, 0}, false},
      {"partp 2 noun 300", Entry(5, 0).Partp(2, 300), {0, 2, 300, 0}, true},
      {"partp 1 noun 7", Entry(5, 0).Partp(1, 7), {0, 0, 0, 0}, true},
      {"partp 1 noun 7", Entry(5, 0).Partp(1, 7), {0, 1, 7, 0}, true},
      {"partp 1 noun 7", Entry(5, 0).Partp(1, 7), {0, 1, 8, 0}, false},
      {"partp 0 noun 0", Entry(5, 0).Partp(0, 0), {0, 0, 0, 0}, true},
      {"partp 0 noun 7", Entry(5, 0).Partp(0, 7), {0, 0, 0, 0}, false},
      {"partp 2|3", Entry(5, 0).Partp(2, 7).Partp(3, 0), {0, 3, 1, 0}, true},
      {"partp 2|3", Entry(5, 0).Partp(2, 7).Partp(3, 0), {0, 4, 1, 0}, false},
      {"adverb 4", Entry(5, 0).Adverb(4), {0, 0, 0, 4}, true},
      {"adverb 4", Entry(5, 0).Adverb(4), {0, 0, 0, 0}, false},
      {"adverb 1", Entry(5, 0).Adverb(1), {0, 0, 0, 0}, true},
      // Without participle pairs only the last adverb word is tested.
      {"adverb 4|5", Entry(5, 0).Adverb(4).Adverb(5), {0, 0, 0, 5}, true},
      {"adverb 4|5", Entry(5, 0).Adverb(4).Adverb(5), {0, 0, 0, 4}, false},
      {"prep adverb", Entry(5, 0).Prep(3).Adverb(4), {3, 0, 0, 4}, true},
      {"prep adverb", Entry(5, 0).Prep(3).Adverb(4), {3, 0, 0, 0}, false},
      {"prep adverb", Entry(5, 0).Prep(3).Adverb(4), {4, 0, 0, 4}, false},
      {"partp adverb", Entry(5, 0).Partp(2, 0).Adverb(6), {0, 2, 1, 6}, true},
      {"partp adverb", Entry(5, 0).Partp(2, 0).Adverb(6), {0, 2, 1, 7}, false},
      {"partp 1 adverb", Entry(5, 0).Partp(1, 7).Adverb(4), {0, 0, 0, 4}, true},
      {"partp 1 adverb", Entry(5, 0).Partp(1, 7).Adverb(4), {0, 0, 0, 5}, false},
      // The unread pair noun 70 is dropped, not taken for adverb word 6.
      {"partp 1 noun 70 adverb", Entry(5, 0).Partp(1, 70).Adverb(4), {0, 0, 0, 6}, false},
      // With pairs, the adverb words are alternatives; matching stops at the
      // first that accepts, and the conditions still start after the area.
      {"partp adverb 4|5", Entry(5, 0).Partp(2, 0).Adverb(4).Adverb(5), {0, 2, 1, 4}, true},
      {"partp adverb 4|5", Entry(5, 0).Partp(2, 0).Adverb(4).Adverb(5), {0, 2, 1, 5}, true},
      {"all three", Entry(5, 0).Prep(3).Prep(9).Partp(2, 0).Adverb(6), {9, 2, 1, 6}, true},
      {"all three", Entry(5, 0).Prep(3).Prep(9).Partp(2, 0).Adverb(6), {9, 0, 0, 6}, false},
  };
  for (const Case& c : cases) {
    ScanRig rig;
    Entry entry = c.entry;
    rig.Table({entry.Cond(COND_CARRIED, 1).Act(1), Entry(6, 0)});
    rig.Command(5);
    AnalysedCommand& cmd = rig->parser.command;
    cmd.Prep = static_cast<int16_t>(c.command.prep);
    cmd.Partp = static_cast<int16_t>(c.command.partp);
    cmd.Noun2 = static_cast<int16_t>(c.command.noun2);
    cmd.Adverb = static_cast<int16_t>(c.command.adverb);
    EXPECT_EQ(rig.Scan(), c.matches ? "M1 " : kNotUnderstood)
        << c.shape << " against prep " << c.command.prep << " partp " << c.command.partp << " noun2 "
        << c.command.noun2 << " adverb " << c.command.adverb;
  }
}

TEST(ActionScan, CommandPassRunsTheFirstEntryThatPassesAndRepliesOnFailure) {
  ScanRig rig;
  rig.Table({
      Entry(0, 100).Act(9),
      Entry(5, 2).Cond(COND_CARRIED, 2).Act(1),               // fails
      Entry(5, 0).Cond(COND_FLAG, FLAG_ENTRY_FAILED).Act(2),  // sees the failure
      Entry(5, 0).Act(3),                                     // not examined
      Entry(6, 3).Cond(COND_CARRIED, 2).Act(4),
  });
  rig.Command(5, 2);
  EXPECT_EQ(rig.Scan(), "M2 ");
  EXPECT_EQ(rig->Flag(FLAG_COMMAND_FAILED), kFalse);

  rig.Command(6, 3);  // matches, fails its conditions
  rig->parser.PendingCommandStart = 4;
  EXPECT_EQ(rig.Scan(), std::string(kCannotYet) + "The rest of your input was ignored. \n");
  EXPECT_EQ(rig->parser.PendingCommandStart, 0);
  EXPECT_EQ(rig->Flag(FLAG_COMMAND_FAILED), kTrue);
  // The automatic pass of the same turn runs nothing and clears the flag.
  EXPECT_EQ(rig.Automatic(), "");
  EXPECT_EQ(rig->Flag(FLAG_COMMAND_FAILED), kFalse);
  EXPECT_EQ(rig.Automatic(), "M9 ");

  rig.Command(6, 4);  // matches nothing
  EXPECT_EQ(rig.Scan(), kNotUnderstood);
  EXPECT_EQ(rig->Flag(FLAG_COMMAND_FAILED), kTrue);
}

// A failure is news only within its own scan: the next scan starts with the
// entry-failed flag clear.
TEST(ActionScan, EachScanStartsWithNoEntryFailed) {
  ScanRig rig;
  rig.Table({
      Entry(6, 0).Cond(COND_CARRIED, 2).Act(1),  // fails
      Entry(5, 0).Cond(COND_NOT_FLAG, FLAG_ENTRY_FAILED).Act(2),
  });
  rig.Command(6);
  EXPECT_EQ(rig.Scan(), kCannotYet);
  EXPECT_EQ(rig->Flag(FLAG_ENTRY_FAILED), kTrue);
  rig.Command(5);
  EXPECT_EQ(rig.Scan(), "M2 ");
}

TEST(ActionScan, AutomaticEntriesDrawTheirChanceAndStopAtTheFirstCommandEntry) {
  ScanRig rig;
  rig.Table({Entry(0, 30).Act(1), Entry(0, 0).Act(2), Entry(0, 100).Act(3), Entry(5, 0).Act(4),
             Entry(0, 100).Act(5)});
  rig.Command(0);
  // Chance 100 runs every turn, chance 0 never, chance 30 in some turns and
  // not in others; nothing after the first command entry runs.
  constexpr int kTurns = 400;
  int chance30 = 0;
  for (int turn = 0; turn < kTurns; ++turn) {
    const std::string ran = rig.Scan();
    if (ran.starts_with("M1 ")) ++chance30;
    EXPECT_TRUE(ran == "M3 " || ran == "M1 M3 ") << ran;
  }
  EXPECT_GT(chance30, kTurns / 5);
  EXPECT_LT(chance30, kTurns * 2 / 5);

  // Without automatic entries the pass ends at entry 0 and leaves the flag alone.
  rig.Table({Entry(5, 0).Act(4)});
  rig->Flag(FLAG_COMMAND_FAILED) = kTrue;
  EXPECT_EQ(rig.Scan(), "");
  EXPECT_EQ(rig->Flag(FLAG_COMMAND_FAILED), kTrue);
}

TEST(ActionScan, ContinuationEntriesFollowTheEntryThatSwitchedItOn) {
  ScanRig rig;
  rig.Table({
      Entry(0, 100).Act(OP_ContinuationOn).Act(1), Entry(0, 0).Act(2),
      Entry(0, 0).Cond(COND_CARRIED, 2).Act(3),  // its conditions decide
      Entry(0, 100).Act(4),                      // automatic pass: a new automatic entry, continuation off
      Entry(0, 0).Act(5), Entry(5, 0).Act(OP_ContinuationOn).Act(6), Entry(0, 0).Act(7),
      Entry(0, 100).Act(8),                     // command pass: runs with its chance, continuation goes on
      Entry(0, 0).Act(9), Entry(5, 0).Act(10),  // ends the command pass unexamined
  });
  rig.Command(0);
  EXPECT_EQ(rig.Scan(), "M1 M2 M4 ");
  rig.Command(5);
  EXPECT_EQ(rig.Scan(), "M6 M7 M8 M9 ");
}

TEST(ActionScan, LoopsOfEntriesRepeatUntilBroken) {
  ScanRig rig;
  rig.Table({
      Entry(5, 0).Act(OP_LoopStart),
      Entry(0, 0).Act(OP_AddCounter, {1}).Act(1),
      Entry(0, 0).Cond(COND_COUNTER_EQ, 3).Act(OP_BreakLoop),
      Entry(0, 0).Act(OP_LoopEnd).Act(2),
      Entry(0, 0).Act(3),
      Entry(6, 0).Act(4),
  });
  rig.Command(5);
  EXPECT_EQ(rig.Scan(), "M1 M1 M1 M2 M3 ");
  EXPECT_EQ(rig->scan.LoopTop, -1);

  // A loop that is never broken is stopped, naming the entry that closes it.
  rig.Table({Entry(5, 0).Act(OP_LoopStart), Entry(0, 0), Entry(0, 0).Act(OP_LoopEnd)});
  const std::string error = rig.ErrorOf();
  EXPECT_NE(error.find("million"), std::string::npos) << error;
  EXPECT_NE(error.find("entry 2 at"), std::string::npos) << error;
  // Twelve loop starts at once do not fit the stack.
  rig.Table({Entry(5, 0).Act(OP_LoopStart), Entry(0, 0).Act(OP_LoopStart), Entry(0, 0).Act(OP_LoopStart),
             Entry(0, 0).Act(OP_LoopStart), Entry(0, 0).Act(OP_LoopStart), Entry(0, 0).Act(OP_LoopStart),
             Entry(0, 0).Act(OP_LoopStart), Entry(0, 0).Act(OP_LoopStart), Entry(0, 0).Act(OP_LoopStart),
             Entry(0, 0).Act(OP_LoopStart), Entry(0, 0).Act(OP_LoopStart), Entry(0, 0).Act(OP_LoopStart),
             Entry(0, 0)});
  EXPECT_NE(rig.ErrorOf().find("more than 11 loops"), std::string::npos);
}

TEST(ActionScan, KeepScanningGoesOnAfterTheEntryAtHand) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    int verb;
    std::string printed;
  } cases[] = {
      {"a later entry matches", {Entry(5, 0).Act(OP_KeepScanning).Act(1), Entry(5, 0).Act(2)}, 5, "M1 M2 "},
      {"nothing later matches",
       {Entry(5, 0).Act(OP_KeepScanning).Act(1), Entry(6, 0).Act(2)},
       5,
       std::string("M1 ") + kNotUnderstood},
      {"cancelled",
       {Entry(5, 0).Act(OP_KeepScanning).Act(OP_CancelRequest).Act(1), Entry(5, 0).Act(2)},
       5,
       std::string("M1 ") + kNotUnderstood},
      // Continuation ends at a command entry, which is skipped unexamined.
      {"after continuation",
       {Entry(5, 0).Act(OP_KeepScanning).Act(OP_ContinuationOn), Entry(0, 0).Act(1), Entry(5, 0).Act(2),
        Entry(5, 0).Act(3)},
       5,
       "M1 M3 "},
      // The automatic pass goes on after the first command entry.
      {"automatic pass",
       {Entry(0, 100).Act(OP_KeepScanning), Entry(5, 0).Act(1), Entry(0, 100).Act(2)},
       0,
       "M2 "},
      {"at the end of the table",
       {Entry(6, 0), Entry(5, 0).Act(OP_KeepScanning).Act(1)},
       5,
       std::string("M1 ") + kNotUnderstood},
  };
  for (const Case& c : cases) {
    ScanRig rig;
    rig.Table(c.entries);
    rig.Command(c.verb);
    EXPECT_EQ(rig.Scan(), c.printed) << c.what;
  }
}

TEST(ActionScan, RestartScanDropsTheRestOfTheEntryAndStartsAtEntryZero) {
  ScanRig rig;
  rig.Table({
      Entry(0, 100).Act(1),
      Entry(5, 0).Cond(COND_NOT_FLAG, 7).Act(OP_SetFlag, {7}).Act(OP_RestartScan).Act(2),
      Entry(5, 0).Act(3),
  });
  rig.Command(5);
  EXPECT_EQ(rig.Scan(), "M3 ");
}

TEST(ActionScan, CatchAllEntryIsTriedBeforeEveryCommand) {
  ScanRig rig;
  rig.Table({Entry(0, 100), Entry(9, 9).Cond(COND_FLAG, 8).Act(1), Entry(5, 0).Act(2)});
  rig->Flag(FLAG_CATCH_ALL) = kTrue;
  rig->Flag(8) = kTrue;
  rig.Command(5, 3);
  EXPECT_EQ(rig.Scan(), "M1 ");  // learns the first command entry as it goes
  EXPECT_EQ(rig.Scan(), "M1 ");  // starts there
  rig->Flag(8) = kFalse;
  EXPECT_EQ(rig.Scan(), "M2 ");
  rig->Flag(FLAG_CATCH_ALL) = kFalse;
  rig->Flag(8) = kTrue;
  EXPECT_EQ(rig.Scan(), "M2 ");
}

TEST(ActionScan, CommandPassStartsAtTheFirstCommandEntryButTracesCountFromEntryZero) {
  ScanRig rig;
  rig.Table({Entry(0, 0), Entry(5, 0).Cond(COND_CARRIED, 1).Act(OP_SetFlag, {7}).Act(1)});
  rig->settings.DebugLevel = 2;
  rig.Command(0);
  EXPECT_EQ(rig.Scan(), "");  // learns the first command entry, at position 5
  rig.Command(5);
  EXPECT_EQ(rig.Scan(), "CMD: 1 5 P LGL: 1 =-1  DID ACT: 58 M1 ");
  EXPECT_EQ(rig->scan.EntriesRead, 1);  // entry 0 was not walked again
}

// With a source map beside the database, the trace names the entry's source
// line, its conditions and actions by their source names (a number the map
// does not name stays a number), and a fatal error names the line.
TEST(ActionScan, TheSourceMapNamesTheLineInTheTraceAndInFatalErrors) {
  ScanRig rig;
  rig.Table({Entry(0, 0), Entry(5, 0)
                              .Cond(COND_CARRIED, 1)
                              .Cond(COND_VARS_EQ, 3)
                              .Cond(0, 4)
                              .Act(OP_SetFlag, {7})
                              .Act(OP_CopyVar, {3, 9})
                              .Act(1)});
  rig->sourceMap.source = "g.yarn";
  rig->sourceMap.entries = {{0, 0, 3}, {1, 6, 7}};
  rig->sourceMap.items = {{1, "lamp"}};
  rig->sourceMap.flags = {{7, "lit"}};
  rig->sourceMap.vars = {{3, "score"}, {4, "best"}};
  rig->settings.DebugLevel = 2;
  rig.Command(5);
  EXPECT_EQ(rig.Scan(),
            "CMD: 1 5 g.yarn:7 P LGL: carried lamp =-1 LGL: vars_eq score best =-1  DID ACT: set_flag "
            "lit ACT: copy_var score 9 M1 ");
  rig->settings.DebugLevel = 0;
  rig.Table({Entry(5, 0).Act(OP_SetVar, {1, 2}), Entry(6, 0)});
  rig->world.db.ActionTable[0] = 1;
  rig->sourceMap.entries = {{0, 0, 12}};
  const std::string error = rig.ErrorOf();
  EXPECT_EQ(error.rfind("g.yarn:12: action table entry 0 at position 0", 0), 0u) << error;
}

// The interpreter's own flags and variables are named too, by the names the
// source language gives them (a name the source map gives wins); without a
// map the trace stays all numbers.
TEST(ActionScan, TheTraceNamesTheInterpretersOwnFlagsAndVariablesWithASourceMap) {
  for (const bool withMap : {false, true}) {
    ScanRig rig;
    rig.Table({Entry(0, 0), Entry(5, 0)
                                .Cond(COND_NOT_FLAG, FLAG_DARK)
                                .Act(OP_ClearFlag, {FLAG_PICTURE_STALE})
                                .Act(OP_CopyVar, {VAR_ROOM, VAR_CARRY_LIMIT})
                                .Act(1)});
    if (withMap) {
      rig->sourceMap.source = "g.yarn";
      rig->sourceMap.entries = {{0, 0, 3}, {1, 6, 7}};
      rig->sourceMap.vars = {{VAR_CARRY_LIMIT, "pockets"}};
    }
    rig->settings.DebugLevel = 2;
    rig.Command(5);
    // (The screen wraps the trace at its 80 columns.)
    EXPECT_EQ(rig.Scan(),
              withMap ? "CMD: 1 5 g.yarn:7 P LGL: not_flag dark =-1  DID ACT: clear_flag picture_stale \n"
                        "ACT: copy_var current_room pockets M1 "
                      : "CMD: 1 5 P LGL: 9 =-1  DID ACT: 60 ACT: 98 M1 ");
  }
}

// An entry of an included file is named by that file and its own line.
TEST(ActionScan, AnEntryOfAnIncludedFileIsNamedByItsFile) {
  ScanRig rig;
  rig.Table({Entry(0, 0), Entry(5, 0).Act(1)});
  rig->sourceMap.source = "g.yarn";
  rig->sourceMap.includes = {"rooms.yarn"};
  rig->sourceMap.entries = {{0, 0, 3}, {1, 6, 7, 1}};
  rig->settings.DebugLevel = 2;
  rig.Command(5);
  const std::string trace = rig.Scan();
  EXPECT_EQ(trace.rfind("CMD: 1 5 rooms.yarn:7 P ", 0), 0u) << trace;
  rig->settings.DebugLevel = 0;
  rig.Table({Entry(5, 0).Act(OP_SetVar, {1, 2}), Entry(6, 0)});
  rig->world.db.ActionTable[0] = 1;
  rig->sourceMap.entries = {{0, 0, 12, 1}};
  const std::string error = rig.ErrorOf();
  EXPECT_EQ(error.rfind("rooms.yarn:12: action table entry 0 at position 0", 0), 0u) << error;
}

TEST(ActionScan, MessageOpcodesAndMalformedActionAreas) {
  ScanRig rig;
  rig.Table({Entry(5, 0).Act(51).Act(128).Act(136).Act(0)});
  rig.Command(5);
  EXPECT_EQ(rig.Scan(), "M51 M52 M60 ");

  rig.Table({Entry(5, 0).Act(137)});
  EXPECT_NE(rig.ErrorOf().find("message"), std::string::npos);

  // The header says two action elements; opcode 99 reads three.
  rig.Table({Entry(5, 0).Act(OP_SetVar, {1, 2}), Entry(6, 0)});
  rig->world.db.ActionTable[0] = 1;
  std::string error = rig.ErrorOf();
  EXPECT_NE(error.find("past the end of its entry's action area"), std::string::npos) << error;
  EXPECT_NE(error.find("opcode 99"), std::string::npos) << error;
}

TEST(ActionScan, ACommandPassOverAFullTableReachesItsLastEntry) {
  ScanRig rig;
  // About 8,000 elements: automatic entries, then command entries with
  // qualifiers and conditions, the matching one last.
  std::vector<Entry> entries(20, Entry(0, 100).Cond(COND_FLAG, 9).Act(1));
  entries.resize(20 + 710, Entry(6, 300).Prep(3).Adverb(2).Cond(COND_CARRIED, 1).Cond(COND_FLAG, 2).Act(1));
  entries.push_back(Entry(5, 0).Act(2));
  rig.Table(entries);
  EXPECT_GT(rig->world.db.header.MaxActionWord, 7800);
  rig.Command(5);
  EXPECT_EQ(rig.Scan(), "M2 ");
}

}  // namespace
}  // namespace yarn
