// The entry index the scan uses after loading must change nothing: the same
// tables and commands give the same replies, draws, errors and scan state
// with the index as without it. Random tables of every kind of entry (with
// runs of entries that never match, a catch-all, continuation, restarts,
// keep-scanning, loops and a malformed entry at the end) are played through
// two interpreters side by side.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/transfer.h"
#include "engine/opcode_table.h"
#include "engine/scan.h"
#include "support/entry_builder.h"
#include "support/scripted_platform.h"

namespace yarn {
namespace {

using test::Entry;

struct Player : test::Rig {
  explicit Player(bool indexed) : indexed_(indexed) {
    World& w = in->world;
    w.db.header.MaxItem = 5;
    w.db.header.MaxRoom = 5;
    w.db.header.MaxMessage = 60;
    for (int i = 0; i <= 60; ++i) w.db.Messages[static_cast<size_t>(i)] = "M" + std::to_string(i);
    w.state.ItemLocation[1] = ITEM_CARRIED;
    in->PrinterEcho = true;
  }
  void Table(const std::vector<int16_t>& elements) {
    World& w = in->world;
    w.db.ActionTable.fill(0);
    std::copy(elements.begin(), elements.end(), w.db.ActionTable.begin());
    w.db.header.MaxActionWord = static_cast<int16_t>(elements.size() - 1);
    in->scan.FirstCommandEntryKnown = false;
    in->entryIndex.built = false;
    if (indexed_) IndexActionTable(*in);
  }
  // What one scan leaves: what it printed, the error it ended with, the
  // whole scan state, the flags its actions set and the next draw.
  struct Outcome {
    std::string printed;
    std::string error;
    ScanState scan;
    int16_t flag7 = 0;
    int16_t flag8 = 0;
    uint32_t draw = 0;

    bool operator==(const Outcome&) const = default;
  };
  Outcome Scan(int verb, int noun, bool catchAll) {
    in->parser.command = {};
    in->parser.command.Verb = static_cast<int16_t>(verb);
    in->parser.command.Noun = static_cast<int16_t>(noun);
    in->Flag(FLAG_CATCH_ALL) = catchAll ? kTrue : kFalse;
    printer.text.clear();
    screen.MoveTo(1, 1);
    std::string error;
    try {
      ActionScan(*in);
    } catch (const Transfer& t) {
      error = t.message;
    }
    return {printer.text, error, in->scan, in->Flag(7), in->Flag(8), in->random.Next()};
  }

 private:
  bool indexed_;
};

// One random entry. Verbs 5, 6 and 9 are typed; 20 never is.
Entry RandomEntry(std::mt19937& rng, bool automatic) {
  auto pick = [&](std::initializer_list<int> values) {
    return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng));
  };
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(rng) <= percent; };
  Entry e =
      automatic ? Entry(0, pick({0, 30, 100})) : Entry(pick({5, 6, 9, 20, 20, 20, 0}), pick({0, 3, 4, 300}));
  if (chance(20)) e.Prep(pick({0, 1, 3}));
  if (chance(15)) e.Adverb(pick({0, 1, 2}));
  if (chance(40)) e.Cond(pick({COND_FLAG, COND_NOT_FLAG}), pick({7, 8}));
  if (chance(10)) e.Cond(COND_CARRIED, pick({1, 2}));
  e.Act(std::uniform_int_distribution<int>(1, 50)(rng));
  if (chance(8)) e.Act(OP_ContinuationOn);
  if (chance(6)) e.Act(OP_KeepScanning);
  if (chance(8)) e.Act(OP_SetFlag, {pick({7, 8})});
  return e;
}

std::vector<int16_t> RandomTable(std::mt19937& rng) {
  std::vector<Entry> entries;
  const int automatic = std::uniform_int_distribution<int>(0, 3)(rng);
  for (int i = 0; i < automatic; ++i) entries.push_back(RandomEntry(rng, true));
  const int commands = std::uniform_int_distribution<int>(2, 60)(rng);
  for (int i = 0; i < commands; ++i) {
    const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
    if (kind == 0) {
      // A restart that happens once a turn: flag 9 guards it.
      entries.push_back(Entry(6, 0).Cond(COND_NOT_FLAG, 9).Act(OP_SetFlag, {9}).Act(OP_RestartScan));
    } else if (kind == 1) {
      // A loop of three rounds over continuation entries.
      entries.push_back(Entry(5, 3).Act(OP_SetCounter, {0}).Act(OP_LoopStart));
      entries.push_back(Entry(0, 0).Act(OP_AddCounter, {1}).Act(11));
      entries.push_back(Entry(0, 30).Act(12));
      entries.push_back(Entry(0, 0).Cond(COND_COUNTER_EQ, 3).Act(OP_BreakLoop));
      entries.push_back(Entry(0, 0).Act(OP_LoopEnd));
    } else if (kind == 2) {
      for (int k = std::uniform_int_distribution<int>(5, 80)(rng); k > 0; --k)
        entries.push_back(Entry(20, 0).Cond(COND_FLAG, 7).Act(13));
    } else {
      entries.push_back(RandomEntry(rng, false));
    }
  }
  std::vector<int16_t> all;
  for (const Entry& e : entries) {
    const std::vector<int16_t> b = e.Build();
    all.insert(all.end(), b.begin(), b.end());
  }
  // Sometimes a last entry that cannot be laid out or whose actions run past
  // the table's end.
  const int end = std::uniform_int_distribution<int>(0, 5)(rng);
  if (end == 0) all.insert(all.end(), {0x01, 20, 0, 0, 0});        // no last condition group
  if (end == 1) all.insert(all.end(), {0x05, 20, 0, 0x80, 0, 1});  // six action elements, one there
  if (all.size() > static_cast<size_t>(kActionTableCapacity)) all.resize(kActionTableCapacity);
  return all;
}

TEST(EntryIndex, TheScanPlaysAlikeWithAndWithoutIt) {
  std::mt19937 rng(20261224);
  for (int round = 0; round < 400; ++round) {
    const std::vector<int16_t> table = RandomTable(rng);
    Player plain(false), indexed(true);
    plain.Table(table);
    indexed.Table(table);
    for (int turn = 0; turn < 10; ++turn) {
      constexpr int kVerbs[] = {0, 5, 6, 9, 7};
      constexpr int kNouns[] = {0, 3, 4, 300};
      const int verb = kVerbs[std::uniform_int_distribution<int>(0, 4)(rng)];
      const int noun = kNouns[std::uniform_int_distribution<int>(0, 3)(rng)];
      const bool catchAll = std::uniform_int_distribution<int>(0, 4)(rng) == 0;
      if (turn % 3 == 0) {
        plain->Flag(9) = kFalse;
        indexed->Flag(9) = kFalse;
      }
      const Player::Outcome a = indexed.Scan(verb, noun, catchAll);
      const Player::Outcome b = plain.Scan(verb, noun, catchAll);
      ASSERT_TRUE(a == b) << a.printed << "|" << a.error << " against " << b.printed << "|" << b.error << ", "
                          << "round " << round << ", turn " << turn << ", verb " << verb << ", noun " << noun;
    }
  }
}

// A random condition of any kind, with arguments that hold, fail or are
// refused: control codes (groups, negation, "or", a postponed verdict),
// conditions of two groups, the command's items and words (997 refused
// when the with-list position is outside), items outside their table.
void RandomCondition(std::mt19937& rng, Entry& e) {
  auto pick = [&](std::initializer_list<int> values) {
    return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng));
  };
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0:
    case 1:
      e.Cond(COND_CONTROL, pick({CTL_AND, CTL_OR, CTL_XOR, CTL_NOT_NEXT, CTL_NOT_ALL, CTL_NOT_OFF, CTL_OPEN,
                                 CTL_CLOSE, CTL_DEFER, CTL_PARTIAL_WORDS, CTL_EXACT_WORDS}));
      break;
    case 2:
      e.Cond(COND_VAR_EQ, pick({7, 44})).Cond(0, pick({0, 1, 20}));
      break;
    case 3:
      e.Cond(COND_WORD_IS, pick({997, 998, 999, 3})).Cond(0, pick({0, 3, 998}));
      break;
    case 4:
      e.Cond(pick({COND_HERE, COND_CARRIED, COND_PRESENT}), pick({1, 2, 997, 998, 300}));
      break;
    case 5:
      e.Cond(COND_ITEM_FLAGS, pick({1, 999})).Cond(0, pick({1, 2}));
      break;
    default:
      e.Cond(pick({COND_FLAG, COND_NOT_FLAG}), pick({7, 8, 997}));
      break;
  }
}

// Condition lists of every kind read from the decoded form and from the
// table give the same verdicts, refusals and positions; so do lists of odd
// shapes: a condition of two groups whose first group carries the last-group
// flag (the list goes on into the actions), and the catch-all entry with
// qualifiers, whose conditions are read from its qualifier area.
TEST(EntryIndex, DecodedConditionsEvaluateAsTheTableReads) {
  std::mt19937 rng(20270104);
  for (int round = 0; round < 300; ++round) {
    std::vector<int16_t> all;
    const int entries = std::uniform_int_distribution<int>(2, 12)(rng);
    for (int i = 0; i < entries; ++i) {
      const bool automatic = i == 0 && std::uniform_int_distribution<int>(0, 1)(rng) == 0;
      Entry e = automatic ? Entry(0, 100) : Entry(std::uniform_int_distribution<int>(5, 6)(rng), 0);
      if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) e.Prep(0);
      for (int n = std::uniform_int_distribution<int>(1, 5)(rng); n > 0; --n) RandomCondition(rng, e);
      e.Act(std::uniform_int_distribution<int>(1, 50)(rng));
      if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) e.Act(OP_KeepScanning);
      std::vector<int16_t> b = e.Build();
      if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
        // var_eq with the last-group flag on its first group: appended after
        // the entry's conditions, the flag moved onto it.
        const size_t conditionEnd = b.size() - static_cast<size_t>(b[0] & 0x0F) - 1;
        b[conditionEnd - 2] = static_cast<int16_t>(b[conditionEnd - 2] & 0x7F);
        b.insert(b.begin() + static_cast<long>(conditionEnd), {0x80, 7 * 32 + COND_VAR_EQ, 0, 0});
      }
      all.insert(all.end(), b.begin(), b.end());
    }
    Player plain(false), indexed(true);
    plain.Table(all);
    indexed.Table(all);
    for (int turn = 0; turn < 6; ++turn) {
      const int verb = std::uniform_int_distribution<int>(0, 6)(rng) == 0 ? 0 : 5;
      const bool catchAll = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
      for (Player* p : {&plain, &indexed}) {
        (*p)->Var(VAR_WITH_INDEX) = static_cast<int16_t>(turn % 3 == 2 ? 20 : 0);
        (*p)->Var(VAR_NOUN_ITEM) = static_cast<int16_t>(turn % 2 == 0 ? 1 : 2);
        (*p)->Var(7) = static_cast<int16_t>(turn % 2);
        (*p)->Flag(7) = static_cast<int16_t>(turn % 2 == 0 ? kTrue : kFalse);
      }
      const Player::Outcome a = indexed.Scan(verb, 3, catchAll);
      const Player::Outcome b = plain.Scan(verb, 3, catchAll);
      ASSERT_TRUE(a == b) << a.printed << "|" << a.error << " against " << b.printed << "|" << b.error << ", "
                          << "round " << round << ", turn " << turn;
    }
  }
}

// The bound on the entries one scan may read holds also for entries stepped
// over in a run, with the same error naming the same entry.
TEST(EntryIndex, TheBoundOnOneScanCountsSkippedEntries) {
  // Entry 0 goes on scanning, past 40 entries that never match, to an entry
  // that starts the scan again: a scan that never ends.
  std::vector<Entry> entries = {Entry(5, 0).Act(OP_KeepScanning)};
  entries.insert(entries.end(), 40, Entry(20, 0).Act(1));
  entries.push_back(Entry(5, 0).Act(OP_RestartScan));
  std::vector<int16_t> all;
  for (const Entry& e : entries) {
    const std::vector<int16_t> b = e.Build();
    all.insert(all.end(), b.begin(), b.end());
  }
  Player plain(false), indexed(true);
  plain.Table(all);
  indexed.Table(all);
  const Player::Outcome result = indexed.Scan(5, 0, false);
  EXPECT_NE(result.error.find("million"), std::string::npos) << result.error;
  EXPECT_TRUE(result == plain.Scan(5, 0, false));
}

}  // namespace
}  // namespace yarn
