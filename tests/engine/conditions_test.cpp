// Tests of the condition evaluator: each test, the combining and negation
// modes, groups, postponed verdicts and the refused references.
#include "engine/conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/transfer.h"
#include "engine/opcode_table.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"

namespace yarn {
namespace {

using Groups = std::vector<std::pair<int, int>>;  // (opcode, argument) per group
// Short for the control opcode so that the case tables stay readable: a group {C, code} tests
// nothing but changes how the results around it are combined.
constexpr int C = COND_CONTROL;

// Items: 0 in room 2, 1 carried, 2 here in room 3, 3 out of play, 4 in room 4.
struct ConditionRig : test::Rig {
  // The values are chosen so that a mixed-up reference changes a verdict: the command's noun is
  // word 2 but its item is 1, the second noun is word 1 but its item is 2. MaxItem and MaxRoom of
  // 5 and MaxNoun of 4 set the edges that the refusal cases step over.
  ConditionRig() {
    World& w = in->world;
    w.db.header.MaxItem = 5;
    w.db.header.MaxRoom = 5;
    w.db.header.MaxNoun = 4;
    // Partial matching is expected to look for the second word's name in the first word's list, so
    // order matters: word 1 against 2 finds BRASS, while word 2 against 1 looks for LAMP and
    // fails.
    w.db.NounWords[1] = ",LAMP,BRASS#,";
    w.db.NounWords[2] = ",BRASS,";
    w.db.NounWords[3] = ",BRASS#OLD,";
    w.db.NounWords[4] = ",";
    w.db.ItemNoun[1] = 1;
    w.db.ItemNoun[2] = 2;
    auto& loc = w.state.ItemLocation;
    loc[0] = 2;
    loc[1] = ITEM_CARRIED;
    loc[2] = 3;
    loc[4] = 4;
    // 6 has bits 2 and 4 set, so a flag test with 2 passes and one with 9 (bits 8 and 1) shares no
    // bit and fails.
    w.state.ItemFlags[1] = 6;
    w.state.RoomTable[3][ROOM_DESCRIPTION] = 130;
    in->Var(VAR_ROOM) = 3;
    in->Var(VAR_COUNTER) = 4;
    // Variables 10 and 11 are equal and 12 is smaller, which serves the comparisons. As room
    // numbers, 12 names room 3, whose description is 130, while the 7 in variable 10 lies beyond
    // MaxRoom.
    in->Var(10) = 7;
    in->Var(11) = 7;
    in->Var(12) = 3;
    in->Var(VAR_NOUN_ITEM) = 1;
    in->Var(VAR_NOUN2_ITEM) = 2;
    // As an item, 997 means this 4; as a word, it means the Withlist entry at VAR_WITH_INDEX, here
    // Withlist[1], which is 3.
    in->Var(VAR_WITH_ITEM) = 4;
    in->Var(VAR_WITH_INDEX) = 1;
    in->Flag(5) = kTrue;
    in->parser.command.Noun = 2;
    in->parser.command.Noun2 = 1;
    in->parser.command.Withlist[1] = 3;
    // The trace needs a debug level as well as the printer echo; without them every expected trace
    // would come out empty.
    in->settings.DebugLevel = 2;
    in->PrinterEcho = true;
  }

  // Evaluates the list placed at the head of the table; the trace is what
  // the printer echo received.
  bool Evaluate(const Groups& groups) {
    World& w = in->world;
    w.db.ActionTable.fill(0);
    for (size_t i = 0; i < groups.size(); ++i) {
      // The opcode takes the low five bits and the argument the ten above. {COND_CARRIED, 998}
      // gives 998 * 32 + 1 = 0x7CC1, stored as 0x7C and 0xC1. Since the value needs only 15 bits,
      // bit 0x80 of the first element is free to mark the last group, making it 0xFC there.
      int v = groups[i].second * 32 + groups[i].first;
      w.db.ActionTable[2 * i] = static_cast<int16_t>(((v >> 8) & 0x7F) | (i + 1 == groups.size() ? 0x80 : 0));
      w.db.ActionTable[2 * i + 1] = static_cast<int16_t>(v & 0xFF);
    }
    // This is an index, not a count. The groups fill 0 to 2n - 1, so two zero elements stay loaded
    // behind them and a list that ends properly never touches the table's end.
    w.db.header.MaxActionWord = static_cast<int16_t>(2 * groups.size() + 1);
    // The position is that of the element read last, so -1 makes element 0 the next one read.
    in->scan.TablePos = -1;
    // Cleared with the printer text so that the flag and trace seen afterwards come from this
    // evaluation alone, even when a test uses one rig several times.
    in->Flag(FLAG_ENTRY_FAILED) = kFalse;
    printer.text.clear();
    return EvaluateConditions(*in);
  }

  // Gives the message of the error the evaluation raised, or an empty string when it raised none;
  // the verdict itself is dropped.
  std::string ErrorOf(const Groups& groups) {
    return test::ErrorMessageOf([&] { Evaluate(groups); });
  }
};

TEST(Conditions, EachTestAgainstTheWorld) {
  // A group with opcode 0 after a condition is no test of its own here: it carries the second
  // argument of a condition that takes two.
  struct Case {
    Groups groups;
    bool passes;
  } cases[] = {
      {{{COND_TRUE_27, 0}}, true},
      {{{COND_CARRIED, 1}}, true},
      {{{COND_CARRIED, 2}}, false},
      {{{COND_CARRIED, 998}}, true},  // the command's noun item, 1
      {{{COND_HERE, 2}}, true},
      {{{COND_HERE, 999}}, true},  // the second noun's item, 2
      {{{COND_HERE, 1}}, false},
      {{{COND_PRESENT, 1}}, true},
      {{{COND_PRESENT, 4}}, false},
      {{{COND_IN_ROOM, 3}}, true},
      {{{COND_IN_ROOM, 998}}, false},  // a plain number here
      {{{COND_ROOM_TEXT, 12}, {0, 130}}, true},
      {{{COND_ROOM_TEXT, 12}, {0, 131}}, false},
      {{{COND_FLAG, 5}}, true},
      {{{COND_NOT_FLAG, 5}}, false},
      {{{COND_NOT_FLAG, 6}}, true},
      {{{COND_ANY_AT, 0}}, true},  // carries something
      {{{COND_ANY_AT, 4}}, true},
      {{{COND_ANY_AT, 2}}, true},  // item 0 counts
      {{{COND_ANY_AT, 5}}, false},
      {{{COND_ANY_AT, 997}}, true},  // with item 4 stands in room 4
      {{{COND_EXISTS, 3}}, false},
      {{{COND_NOWHERE, 3}}, true},
      {{{COND_COUNTER_LE, 4}}, true},
      {{{COND_COUNTER_GT, 4}}, false},
      {{{COND_COUNTER_EQ, 4}}, true},
      {{{COND_VARS_EQ, 10}, {0, 11}}, true},
      {{{COND_VARS_GT, 10}, {0, 12}}, true},
      {{{COND_VARS_GT, 12}, {0, 10}}, false},
      {{{COND_VAR_EQ, 10}, {0, 7}}, true},
      {{{COND_VAR_GE, 10}, {0, 8}}, false},
      {{{COND_VAR_ZERO, 13}}, true},
      {{{COND_ITEM_IN_VAR_ROOM, 2}, {0, 12}}, true},
      {{{COND_ITEM_AT, 2}, {0, 3}}, true},
      {{{COND_ITEM_AT, 1}, {0, 998}}, false},                       // item 1 is not at item 1's number
      {{{COND_ITEM_AT, 3}, {0, 997}}, false},                       // 997 is item 4 here
      {{{COND_WORD_IS, 998}, {0, 2}}, true},                        // Noun is 2
      {{{COND_WORD_IS, 997}, {0, 3}}, true},                        // Withlist[1] is 3
      {{{COND_WORD_IS, 1}, {0, 2}}, false},                         // exact words by default
      {{{C, CTL_PARTIAL_WORDS}, {COND_WORD_IS, 1}, {0, 2}}, true},  // LAMP lists BRASS#
      {{{C, CTL_PARTIAL_WORDS}, {COND_WORD_IS, 1}, {0, 3}}, true},  // BRASS#OLD is cut at #
      {{{C, CTL_PARTIAL_WORDS}, {COND_WORD_IS, 2}, {0, 1}}, false},
      {{{C, CTL_PARTIAL_WORDS}, {COND_WORD_IS, 1}, {0, 4}}, false},  // "," names nothing
      {{{C, CTL_PARTIAL_WORDS}, {C, CTL_EXACT_WORDS}, {COND_WORD_IS, 1}, {0, 2}}, false},
      {{{COND_ITEM_NOUN_IS, 998}, {0, 1}}, true},
      {{{COND_ITEM_NOUN_IS, 1}, {0, 999}}, true},  // Noun2 is 1
      {{{C, CTL_PARTIAL_WORDS}, {COND_ITEM_NOUN_IS, 1}, {0, 2}}, true},
      {{{COND_ITEM_FLAGS, 1}, {0, 2}}, true},
      {{{COND_ITEM_FLAGS, 1}, {0, 9}}, false},
  };
  for (const Case& c : cases) {
    ConditionRig rig;
    std::string where = "list starting " + std::to_string(c.groups[0].first) + "/" +
                        std::to_string(c.groups[0].second) + " of " + std::to_string(c.groups.size());
    EXPECT_EQ(rig.Evaluate(c.groups), c.passes) << where;
    // The flag must mirror the return value in both directions, a pass leaving it clear.
    EXPECT_EQ(rig->Flag(FLAG_ENTRY_FAILED) != 0, !c.passes) << where;
    // A pass has read the whole list and stops on the last group's second element, 3 for two
    // groups. A failure may stop at an earlier group, so its position is not checked.
    if (c.passes) {
      EXPECT_EQ(rig->scan.TablePos, static_cast<int>(2 * c.groups.size() - 1)) << where;
    }
  }
}

// A list that runs off the loaded table is refused where the read leaves it:
// after a whole group without the last-group mark, and in the middle of a
// group (the element read last stays the scan's position).
TEST(Conditions, AListRunningOffTheTableIsRefused) {
  // Two elements hold one whole group; three and five break off after the first element of the
  // second and third group.
  for (int loaded : {2, 3, 5}) {
    ConditionRig rig;
    auto& table = rig->world.db.ActionTable;
    table.fill(0);
    // Four groups are written whatever the loaded length, so valid conditions lie beyond the end
    // and only MaxActionWord can stop the read.
    for (size_t i = 0; i < 4; ++i) table[2 * i + 1] = COND_TRUE_27;  // no group marked last
    rig->world.db.header.MaxActionWord = static_cast<int16_t>(loaded - 1);
    rig->scan.TablePos = -1;
    const std::string error = test::ErrorMessageOf([&] { EvaluateConditions(*rig.in); });
    EXPECT_NE(error.find("reads past the end of the action table"), std::string::npos)
        << loaded << ": " << error;
    EXPECT_EQ(rig->scan.TablePos, loaded - 1) << loaded;
  }
}

// In a trace, "LGL: n" is a group's opcode and the number after "=" the running verdict, not the
// single test's result: deferred, false then true shows "= 0" twice. A verdict that fails at once
// prints no number, and a postponed one that passes adds a final "=-1".
TEST(Conditions, ControlCombinesNegatesGroupsAndDefersWithTheirTraces) {
  // 1 and 2 stand for a true and a false test (item 1 carried, item 2 carried).
  const std::pair<int, int> T{COND_CARRIED, 1}, F{COND_CARRIED, 2};
  // The group closed in or mode passes although its only test is false, because the value outside
  // the group starts as true and true or false is true. By contrast, a first plain test under or
  // mode replaces that starting value, so a lone false fails.
  struct Case {
    const char* what;
    Groups groups;
    bool passes;
    const char* trace;
  } cases[] = {
      {"a test-free condition", {{COND_TRUE_0, 0}}, true, "LGL: 0 =-1 "},
      {"and stops at the first false", {F, T}, false, "LGL: 1 "},
      {"or defers to the end", {{C, CTL_OR}, F, T}, true, "LGL: 31 LGL: 1 = 0 LGL: 1 =-1 =-1 "},
      {"or of two falses", {{C, CTL_OR}, F, F}, false, "LGL: 31 LGL: 1 = 0 LGL: 1 = 0 "},
      {"xor fails at once", {{C, CTL_XOR}, T, T}, false, "LGL: 31 LGL: 1 =-1 LGL: 1 "},
      {"xor of two", {{C, CTL_XOR}, T, F}, true, nullptr},
      {"not inverts the next only", {{C, CTL_NOT_NEXT}, F, T}, true, nullptr},
      {"not does not reach the second", {{C, CTL_NOT_NEXT}, F, F}, false, nullptr},
      {"not-all until not-off", {{C, CTL_NOT_ALL}, F, {COND_NOWHERE, 1}, {C, CTL_NOT_OFF}, T}, true, nullptr},
      {"first result under or mode", {{C, CTL_DEFER}, {C, CTL_OR}, F}, false, nullptr},
      {"defer then false, true", {{C, CTL_DEFER}, F, T}, false, "LGL: 31 LGL: 1 = 0 LGL: 1 = 0 "},
      {"defer lets a later or recover", {{C, CTL_DEFER}, F, {C, CTL_OR}, T}, true, nullptr},
      {"group at the start closed in or mode",
       {{C, CTL_OPEN}, {C, CTL_OR}, F, {C, CTL_CLOSE}},
       true,
       "LGL: 31 LGL: 31 LGL: 1 = 0 LGL: 31 =-1 =-1 "},
      {"group closed in and mode", {T, {C, CTL_OPEN}, {C, CTL_DEFER}, F, {C, CTL_CLOSE}}, false, nullptr},
      {"a false inside a group fails at once",
       {T, {C, CTL_OPEN}, F, T, {C, CTL_CLOSE}},
       false,
       "LGL: 1 =-1 LGL: 31 LGL: 1 "},
      {"not before close negates the group",
       {{C, CTL_DEFER}, {C, CTL_OPEN}, F, {C, CTL_NOT_NEXT}, {C, CTL_CLOSE}},
       true,
       nullptr},
      {"group or'd with a false value",
       {{C, CTL_DEFER}, F, {C, CTL_OR}, {C, CTL_OPEN}, T, {C, CTL_CLOSE}},
       true,
       nullptr},
      {"group and'ed with a false value",
       {{C, CTL_DEFER}, F, {C, CTL_OPEN}, T, {C, CTL_CLOSE}},
       false,
       nullptr},
      {"nested groups",
       {{C, CTL_OR}, F, {C, CTL_OPEN}, {C, CTL_OPEN}, T, {C, CTL_CLOSE}, {C, CTL_CLOSE}},
       true,
       nullptr},
      {"unknown control codes do nothing", {{C, 11}, {C, 1023}, T}, true, "LGL: 31 LGL: 31 LGL: 1 =-1 "},
  };
  for (const Case& c : cases) {
    ConditionRig rig;
    EXPECT_EQ(rig.Evaluate(c.groups), c.passes) << c.what;
    // A null trace marks a case where only the verdict matters; it must not reach the comparison,
    // which would read it as a C string.
    if (c.trace != nullptr) {
      EXPECT_EQ(rig.printer.text, c.trace) << c.what;
    }
  }
}

TEST(Conditions, NoTraceWithoutDebugMode) {
  ConditionRig rig;
  // The rig leaves the printer echo on, so the empty text is due to the debug level alone.
  rig->settings.DebugLevel = 0;
  EXPECT_TRUE(rig.Evaluate({{C, CTL_OR}, {COND_CARRIED, 1}}));
  EXPECT_EQ(rig.printer.text, "");
}

TEST(Conditions, ReferencesOutsideTheirTablesAreRefused) {
  // An empty mention means that the list must raise no error. The blank after each number keeps
  // "item 6 " from matching a longer number such as 60.
  struct Case {
    Groups groups;
    const char* mentions;
  } cases[] = {
      {{{COND_CARRIED, 6}}, "condition item 6 "},
      {{{COND_ITEM_FLAGS, 999}, {0, 2}}, ""},  // 999 is item 2: no error
      {{{COND_FLAG, 64}}, "condition flag 64 "},
      {{{COND_VAR_ZERO, 64}}, "condition variable 64 "},
      {{{COND_ROOM_TEXT, 10}, {0, 130}}, "condition room 7 "},
      {{{C, CTL_PARTIAL_WORDS}, {COND_WORD_IS, 1}, {0, 5}}, "condition noun 5 "},
      {{{COND_WORD_IS, 1}, {0, 5}}, ""},  // an exact comparison reads no table
      {{{C, CTL_CLOSE}}, "never opened"},
      {{{C, CTL_OPEN},
        {C, CTL_OPEN},
        {C, CTL_OPEN},
        {C, CTL_OPEN},
        {C, CTL_OPEN},
        {C, CTL_OPEN},
        {C, CTL_OPEN}},
       "more than 6"},
  };
  for (const Case& c : cases) {
    ConditionRig rig;
    std::string error = rig.ErrorOf(c.groups);
    // Searching for an empty string succeeds in any message, so these cases need the exact
    // comparison.
    if (*c.mentions == '\0') {
      EXPECT_EQ(error, "") << c.groups[0].first;
    } else {
      EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
  }
  // The with-list position is checked only where a word form is used.
  ConditionRig rig;
  rig->Var(VAR_WITH_INDEX) = 11;
  // Both references are items here and come from variables, 998 giving item 1 and 997 giving 4, so
  // the bad list position is never looked at.
  EXPECT_TRUE(rig.Evaluate({{COND_CARRIED, 998}, {COND_ANY_AT, 997}}));
  EXPECT_NE(rig.ErrorOf({{COND_WORD_IS, 997}, {0, 3}}).find("with-list position 11"), std::string::npos);
  rig->Var(VAR_WITH_INDEX) = -1;
  EXPECT_NE(rig.ErrorOf({{COND_WORD_IS, 997}, {0, 3}}).find("with-list position -1"), std::string::npos);
  // Positions 0 and 10, the ends of the list, are read like any other.
  rig->parser.command.Withlist[0] = 6;
  // 6 and 7 lie beyond MaxNoun, which does no harm because exact comparison reads no noun table.
  // They also differ from each other and from the 3 at position 1.
  rig->parser.command.Withlist[10] = 7;
  for (const auto& [position, word] : {std::pair{0, 6}, std::pair{10, 7}}) {
    rig->Var(VAR_WITH_INDEX) = static_cast<int16_t>(position);
    EXPECT_EQ(rig.ErrorOf({{COND_WORD_IS, 997}, {0, word}}), "") << position;
    EXPECT_TRUE(rig.Evaluate({{COND_WORD_IS, 997}, {0, word}})) << position;
    // The 3 still stands at position 1, so this would pass if the index were ignored.
    EXPECT_FALSE(rig.Evaluate({{COND_WORD_IS, 997}, {0, 3}})) << position;
  }
}

}  // namespace
}  // namespace yarn
