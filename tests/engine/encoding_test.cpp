// Tests of the action-table encoding: values, qualifier words and condition
// groups, read and written.
#include "engine/encoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/transfer.h"
#include "engine/opcode_table.h"
#include "support/entry_builder.h"
#include "support/scripted_platform.h"

namespace yarn {
namespace {

// Checks the action-table encoding from single numbers up to whole entries, and the limits that
// stop an entry from being read past its table. Values, qualifier words and condition groups are
// tested first, since an entry's layout is found by stepping over them in that order. The layout
// tests then compare the start of each area and the last element with positions counted by hand,
// at the head of a table and after another entry. The final tests cover tables that end too early,
// including one cut short by MaxActionWord.
TEST(Encoding, ValuesTakeOneElementBelow128AndTwoAbove) {
  struct Case {
    int value;
    std::vector<int16_t> elements;
  } cases[] = {{0, {0}}, {127, {127}}, {128, {128, 128}}, {300, {129, 44}}, {32767, {255, 255}}};
  for (const Case& c : cases) {
    int16_t out[2] = {};
    int n = EncodeValue(c.value, out);
    ASSERT_EQ(n, static_cast<int>(c.elements.size())) << c.value;
    EXPECT_EQ(std::vector<int16_t>(out, out + n), c.elements) << c.value;
    // The first element alone must tell the length, as a reader needs it to find the next field.
    // 300 is stored as 128 + 1 and 44, and 1 x 256 + 44 gives it back.
    EXPECT_EQ(ValueElements(out[0]), n);
    EXPECT_EQ(n == 1 ? out[0] : DecodeValue(out[0], out[1]), c.value);
  }
}

TEST(Encoding, QualifierWordsAndConditionGroupsSplitTheirBits) {
  // The top two bits choose the kind and the low six hold the value: 0xC5 is 11 and 000101, a
  // preposition with value 5, while 0x7F is 01 and 111111, an adverb with the largest value, 63.
  EXPECT_EQ(DecodeQualifier(0xC5).kind, QualifierKind::Preposition);
  EXPECT_EQ(DecodeQualifier(0xC5).value, 5);
  EXPECT_EQ(DecodeQualifier(0x81).kind, QualifierKind::Participle);
  EXPECT_EQ(DecodeQualifier(0x7F).kind, QualifierKind::Adverb);
  EXPECT_EQ(DecodeQualifier(0x7F).value, 63);
  EXPECT_EQ(EncodeQualifier(QualifierKind::Participle, 2), 0x82);

  // 128, 97: last-group flag, argument 3 x 32 + opcode 1.
  ConditionGroup g = DecodeConditionGroup(128, 97);
  EXPECT_EQ(g.opcode, COND_CARRIED);
  EXPECT_EQ(g.argument, 3);
  EXPECT_TRUE(g.last);
  // The first of these has the largest opcode and argument without the last flag, so a carry into
  // the flag bit would show.
  for (ConditionGroup c :
       {ConditionGroup{31, 1023, false}, ConditionGroup{0, 0, true}, ConditionGroup{17, 998, true}}) {
    int16_t out[2];
    EncodeConditionGroup(c, out);
    ConditionGroup back = DecodeConditionGroup(out[0], out[1]);
    EXPECT_EQ(back.opcode, c.opcode);
    EXPECT_EQ(back.argument, c.argument);
    EXPECT_EQ(back.last, c.last);
  }

  // The two arguments are not interchangeable: 0 as the first accepts 7, but 0 as the second is
  // accepted by 1 and refused by 3.
  EXPECT_TRUE(QualifierAccepts(0, 7));
  EXPECT_TRUE(QualifierAccepts(1, 0));
  EXPECT_TRUE(QualifierAccepts(1, 1));
  EXPECT_FALSE(QualifierAccepts(1, 2));
  EXPECT_FALSE(QualifierAccepts(3, 0));
}

// Header 1 gives A = 1, which is one less than the number of action elements: they start at 5 and
// end at 5 + 1 = 6.
TEST(Encoding, LaysOutTheSevenElementEntry) {
  const std::vector<int16_t> table = {1, 10, 5, 128, 97, 53, 3};
  EntryLayout e;
  ASSERT_EQ(LayOutEntry(table, 0, e), LayoutError::None);
  EXPECT_EQ(e.header.Q, 0);
  EXPECT_EQ(e.header.A, 1);
  EXPECT_EQ(e.verb, 10);
  EXPECT_EQ(e.noun, 5);
  EXPECT_EQ(e.conditionStart, 3);
  EXPECT_EQ(e.actionStart, 5);
  EXPECT_EQ(e.last, 6);
}

// The entry starts at 6, so its verb is at 7 and 8 and its noun at 9 and 10. The qualifiers take 1
// + 3 + 1 = 5 elements from 11, the two groups four from 16, and the action 1 + 2 + 1 = 4 from 20
// to 23, which makes A 3.
TEST(Encoding, LaysOutLongValuesQualifiersAndSeveralGroups) {
  // Verb 300 and noun 200 take two elements each; the participle pair's noun
  // 150 counts towards the qualifier area; two condition groups.
  std::vector<int16_t> entry = test::Entry(300, 200)
                                   .Prep(3)
                                   .Partp(2, 150)
                                   .Adverb(4)
                                   .Cond(COND_FLAG, 5)
                                   .Cond(COND_CARRIED, 1)
                                   .Act(OP_SetVar, {400, 7})
                                   .Build();
  std::vector<int16_t> table = {0, 0, 0, 0x80, 0, 0};  // an entry before it, elements 0..5
  table.insert(table.end(), entry.begin(), entry.end());
  EntryLayout e;
  ASSERT_EQ(LayOutEntry(table, 6, e), LayoutError::None);
  EXPECT_EQ(e.verb, 300);
  EXPECT_EQ(e.noun, 200);
  EXPECT_EQ(e.header.Q, 5);
  EXPECT_EQ(e.header.A, 3);
  EXPECT_EQ(e.qualifierStart, 11);
  EXPECT_EQ(e.conditionStart, 16);
  EXPECT_EQ(e.actionStart, 20);
  EXPECT_EQ(e.last, 23);
  EXPECT_EQ(table.size(), 24u);
  // The result is the index of the last group's first element, not of its second.
  EXPECT_EQ(LastConditionGroup(table, 16), 18);

  EntryLayout first;
  ASSERT_EQ(LayOutEntry(table, 0, first), LayoutError::None);
  // An entry's last element plus one is where the next begins, here 5 + 1 = 6.
  EXPECT_EQ(first.last, 5);
}

// 0x81 announces a second element that is not there, and header 0x30 asks for more qualifiers than
// the one present. Groups that reach the table's end without the 0x80 flag get an error of their
// own, distinct from PastEnd.
TEST(Encoding, RefusesEntriesThatRunOutOfTheTable) {
  EntryLayout e;
  const std::vector<int16_t> noNoun = {0x00, 5};
  const std::vector<int16_t> halfValue = {0x00, 5, 0x81};
  const std::vector<int16_t> noLastGroup = {0x00, 5, 1, 0x00, 0x21, 0x00, 0x22};
  const std::vector<int16_t> qualifiersPastEnd = {0x30, 5, 1, 0xC3};
  EXPECT_EQ(LayOutEntry(noNoun, 0, e), LayoutError::PastEnd);
  EXPECT_EQ(LayOutEntry(halfValue, 0, e), LayoutError::PastEnd);
  EXPECT_EQ(LayOutEntry(qualifiersPastEnd, 0, e), LayoutError::PastEnd);
  EXPECT_EQ(LayOutEntry(noLastGroup, 0, e), LayoutError::NoLastGroup);
  EXPECT_EQ(LayOutEntry(noNoun, 5, e), LayoutError::PastEnd);
}

TEST(Encoding, TheLoadedTableEndsAtMaxActionWord) {
  test::Rig rig;
  World& w = rig->world;
  const int16_t entry[] = {1, 10, 5, 128, 97, 53, 3};
  std::copy(std::begin(entry), std::end(entry), w.db.ActionTable.begin());
  // MaxActionWord is the last index, not a count, so 6 means seven elements.
  w.db.header.MaxActionWord = 6;
  EntryLayout e;
  ASSERT_EQ(LayOutEntry(LoadedTable(*rig), 0, e), LayoutError::None);
  EXPECT_EQ(e.last, 6);

  // Elements past MaxActionWord are not part of the table, even where the
  // array holds a last-group flag.
  w.db.header.MaxActionWord = 3;
  // Clearing this flag leaves the only 0x80 at element 5, outside the four elements loaded; a
  // search through the whole array would find it and accept the entry.
  w.db.ActionTable[3] = 0;
  w.db.ActionTable[5] = 0x80;
  EXPECT_EQ(LoadedTable(*rig).size(), 4u);
  LayoutError error = LayOutEntry(LoadedTable(*rig), 0, e);
  EXPECT_EQ(error, LayoutError::NoLastGroup);
  try {
    RefuseLayout(*rig, error);
  } catch (const Transfer& t) {
    EXPECT_EQ(t.kind, Transfer::Kind::Fatal);
    EXPECT_NE(t.message.find("last group"), std::string::npos) << t.message;
  }
}

}  // namespace
}  // namespace yarn
