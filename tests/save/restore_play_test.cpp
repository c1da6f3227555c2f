// Saving and restoring played for real: games whose own entries put odd
// values in their state, the start-up question, and a property over random
// games: the game's own save, restored into a fresh run, plays on exactly as
// the game that saved it.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/opcode_table.h"
#include "play/run.h"
#include "save/save.h"
#include "support/entry_builder.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"
#include "util/int16.h"
#include "world/writer.h"

namespace yarn {
namespace {

using test::Entry;

// Lines from a list; the tape offset where each reply starts (after the
// command's echo) and where it ends (the next read), as the player sees it.
class ReplyKeyboard : public Keyboard {
 public:
  ReplyKeyboard(std::vector<std::string> lines, const std::ostringstream& tape)
      : lines_(std::move(lines)), tape_(tape) {}
  bool ReadLine(Screen& screen, std::string& line) override {
    // The rows before the prompt's are out once the input begins.
    screen.BeginLineInput();
    ends.push_back(tape_.view().size());
    screen.EndLineInput();
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    EchoTypedLine(screen, line);
    starts.push_back(tape_.view().size());
    return true;
  }
  bool KeyWaiting() override { return false; }
  bool WaitKey() override { return true; }
  std::vector<size_t> starts, ends;

 private:
  std::vector<std::string> lines_;
  const std::ostringstream& tape_;
  size_t next_ = 0;
};

struct Played {
  std::vector<std::string> replies;  // [i]: the reply to line i
  std::string tape;
  std::string saveA;  // SAVEGA.DAT at the end ("" when none)
  GameState state;
  std::string fatal;
};

// Plays `database` in 80 columns from the start-up on, with `saveA` as
// SAVEGA.DAT when given.
Played Play(const std::string& database, const std::vector<std::string>& lines,
            const std::string& saveA = "") {
  std::ostringstream tapeText;
  Screen screen;
  Tape tape(tapeText);
  screen.SetTape(&tape);
  ReplyKeyboard keyboard(lines, tapeText);
  test::CountingSound sound;
  test::NoTimer timer;
  test::MemoryPrinter printer;
  test::MemoryFiles files;
  files.files["YRN01A.DAT"] = database;
  if (!saveA.empty()) files.files["SAVEGA.DAT"] = saveA;
  RunOptions options;
  options.Columns = 80;
  Interpreter in(Platform{screen, keyboard, sound, timer, printer, files}, options);
  Run(in);
  screen.Finish();
  screen.SetTape(nullptr);

  Played played;
  played.tape = tapeText.str();
  for (size_t i = 0; i < keyboard.starts.size(); ++i) {
    const size_t end = i + 1 < keyboard.ends.size() ? keyboard.ends[i + 1] : played.tape.size();
    played.replies.push_back(played.tape.substr(keyboard.starts[i], end - keyboard.starts[i]));
  }
  played.saveA = files.files.count("SAVEGA.DAT") ? files.files["SAVEGA.DAT"] : "";
  played.state = in.world.state;
  played.fatal = in.FatalMessage;
  played.tape += played.fatal;
  return played;
}

// The vocabulary every test game shares: verb 1 GO, 2 TAKE, 3 DROP, 4 LOOK,
// 5 SAVE, 6 to 8 POKE, TWIST and SHOW (the game's odd doings); nouns 1 to 6
// the directions, 7 to 9 the items.
constexpr int kGo = 1, kTake = 2, kDrop = 3, kLook = 4, kSave = 5, kFirstDoing = 6;
constexpr int kFirstDirectionNoun = 1, kFirstItemNoun = 7, kItems = 3;
const std::vector<std::string> kDirections = {"north", "south", "east", "west", "up", "down"};
const std::vector<std::string> kItemWords = {"lamp", "book", "key"};

void BuildVocabulary(World& w) {
  auto& db = w.db;
  auto& h = db.header;
  const std::vector<std::string> verbs = {",,",     ",GO,",   ",TAKE,GET,", ",DROP,", ",LOOK,L,",
                                          ",SAVE,", ",POKE,", ",TWIST,",    ",SHOW,"};
  const std::vector<std::string> nouns = {",,",   ",NORTH,N,", ",SOUTH,S,", ",EAST,E,", ",WEST,W,",
                                          ",UP,", ",DOWN,",    ",LAMP,",    ",BOOK,",   ",KEY,"};
  for (size_t i = 0; i < verbs.size(); ++i) db.VerbWords[i] = verbs[i];
  for (size_t i = 0; i < nouns.size(); ++i) db.NounWords[i] = nouns[i];
  h.MaxVerb = static_cast<int16_t>(verbs.size() - 1);
  h.MaxNoun = static_cast<int16_t>(nouns.size() - 1);
  h.MaxPreposition = 0;
  h.MaxAdverb = 0;
  h.MaxSubstitution = -1;
  h.MaxPictureOverlay = -1;
  h.MaxSpareValue = -1;
  db.PrepositionWords[0] = ",";
  db.AdverbWords[0] = ",";
  h.MaxMessage = 60;
  db.Messages[0] = "YOU";
  for (int m = 1; m <= 51; ++m) db.Messages[static_cast<size_t>(m)] = "Message" + NumberText(m) + ".";
  for (int m = 52; m <= 60; ++m) db.Messages[static_cast<size_t>(m)] = "room number" + NumberText(m - 52);
  h.MaxItem = kItems - 1;
  for (int i = 0; i < kItems; ++i) {
    db.ItemName[static_cast<size_t>(i)] = "a " + kItemWords[static_cast<size_t>(i)];
    db.ItemNoun[static_cast<size_t>(i)] = static_cast<int16_t>(kFirstItemNoun + i);
  }
}

// The entries every test game shares: the opening offers the saved game
// (and describes nothing, so that a game restored at the start and one played
// on stand alike), walking by the exits, taking, dropping, looking, saving.
std::vector<Entry> CommonEntries() {
  std::vector<Entry> entries = {
      Entry(0, 100).Cond(COND_NOT_FLAG, 1).Act(OP_Special, {1, 0}).Act(OP_SetFlag, {1}),
      Entry(kLook, 0).Act(OP_Look),
      Entry(kSave, 0).Act(OP_SaveGame),
  };
  for (int i = 0; i < kItems; ++i) {
    entries.push_back(Entry(kTake, kFirstItemNoun + i).Cond(COND_PRESENT, i).Act(OP_Take, {i}).Act(1));
    entries.push_back(Entry(kDrop, kFirstItemNoun + i).Cond(COND_CARRIED, i).Act(OP_Drop, {i}).Act(2));
  }
  // Walking: the exit of the direction (variable 3) of the player's room
  // (variable 2) into variable 1, then the move, whatever the exit holds.
  for (int d = 0; d < 6; ++d) {
    entries.push_back(Entry(kGo, kFirstDirectionNoun + d).Act(OP_SetVar, {d, 3}).Act(OP_ContinuationOn));
    entries.push_back(Entry(0, 0).Act(OP_CopyVar, {VAR_ROOM, 2}).Act(OP_GetRoomCell, {1, 2, 3}));
    entries.push_back(Entry(0, 0).Cond(COND_VAR_ZERO, 1).Act(3));
    entries.push_back(Entry(0, 0)
                          .Cond(COND_CONTROL, CTL_NOT_NEXT)
                          .Cond(COND_VAR_ZERO, 1)
                          .Act(OP_CopyVar, {1, VAR_ROOM})
                          .Act(OP_Look));
  }
  return entries;
}

// One action with its arguments.
struct Step {
  int opcode;
  std::vector<int> args;
};
int Elements(int value) {
  return value < 128 ? 1 : 2;
}
// The steps of a verb as entries of at most 16 action elements each, all but
// the last keeping the scan going into the next.
void AddVerb(std::vector<Entry>& entries, int verb, const std::vector<Step>& steps) {
  Entry e(verb, 0);
  int used = 0;
  for (const Step& step : steps) {
    int size = Elements(step.opcode);
    for (int a : step.args) size += Elements(a);
    if (used + size > 15) {
      entries.push_back(e.Act(OP_KeepScanning));
      e = Entry(verb, 0);
      used = 0;
    }
    e.Act(step.opcode, step.args);
    used += size;
  }
  entries.push_back(e);
}

std::string DatabaseOf(World& w, const std::vector<Entry>& entries) {
  std::vector<int16_t> all;
  for (const Entry& e : entries) {
    const std::vector<int16_t> b = e.Build();
    all.insert(all.end(), b.begin(), b.end());
  }
  std::copy(all.begin(), all.end(), w.db.ActionTable.begin());
  w.db.header.MaxActionWord = static_cast<int16_t>(all.size() - 1);
  return WriteDatabase(w);
}

// Two rooms; POKE sets room 1's north exit to -40 and puts the limbo room
// and an item where no table reaches, as a game's own opcodes can.
std::string OddValuesGame() {
  auto w = std::make_unique<World>();
  BuildVocabulary(*w);
  auto& h = w->db.header;
  h.DatabaseId = "ODD";
  h.MaxRoom = 2;
  h.StartRoom = 1;
  w->state.RoomTable[1] = {2, 0, 0, 0, 0, 0, 129, 0};
  w->state.RoomTable[2] = {0, 1, 0, 0, 0, 0, 130, 0};
  w->state.ItemLocation = {1, 2, 0};
  std::vector<Entry> entries = CommonEntries();
  AddVerb(entries, kFirstDoing,
          {{OP_SetVar, {1, 20}},
           {OP_ClearVar, {21}},
           {OP_SetVar, {40, 22}},
           {OP_NegateVar, {22}},
           {OP_SetRoomCell, {20, 21, 22}},
           {OP_SetVar, {7, VAR_LIMBO_ROOM}},
           {OP_NegateVar, {VAR_LIMBO_ROOM}},
           {OP_SwapLocations, {0, 2}},
           {4, {}}});
  return DatabaseOf(*w, entries);
}

TEST(RestorePlayed, AGameThatPutOddValuesInItsStateRestoresItsOwnSave) {
  const std::string database = OddValuesGame();
  const Played saved = Play(database, {"n", "poke", "save", "a"});
  ASSERT_FALSE(saved.saveA.empty()) << saved.tape;
  EXPECT_EQ(saved.state.RoomTable[1][ROOM_NORTH], -40);

  const Played restored = Play(database, {"a", "look", "go north"}, saved.saveA);
  EXPECT_EQ(test::Count(restored.tape, "Save area not found!"), 0u) << restored.tape;
  ASSERT_EQ(restored.replies.size(), 3u) << restored.tape;
  // The exit to -40 is there, and the engine refuses it clearly where it is used.
  EXPECT_NE(restored.fatal.find("the current room is outside the room table"), std::string::npos)
      << restored.tape;
  EXPECT_EQ(restored.state.RoomTable[1], saved.state.RoomTable[1]);
  EXPECT_EQ(restored.state.Vars[VAR_LIMBO_ROOM], -7);
  EXPECT_EQ(restored.state.ItemLocation, saved.state.ItemLocation);
}

TEST(RestorePlayed, AFileWhoseCurrentRoomIsNoneIsRefusedAtTheStartUpQuestion) {
  const std::string database = OddValuesGame();
  const Played saved = Play(database, {"n", "go north", "save", "a"});
  ASSERT_FALSE(saved.saveA.empty());
  // The current room is variable 32: after the addressee, the three items'
  // two values and the flags and variables 0 to 31, two a line.
  std::vector<std::string> lines;
  std::istringstream file(saved.saveA);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const size_t roomLine = 1 + 2 * kItems + 2 * VAR_ROOM + 1;
  ASSERT_EQ(lines[roomLine], " 2 \r");
  for (const char* room : {" 0 \r", "-1 \r", " 3 \r"}) {
    SCOPED_TRACE(room);
    lines[roomLine] = room;
    std::string damaged;
    for (const std::string& line : lines) damaged += line + "\n";
    const Played played = Play(database, {"a", "look"}, damaged);
    EXPECT_EQ(test::Count(played.tape, "Save area not found!"), 1u) << played.tape;
    EXPECT_EQ(played.state.Vars[VAR_ROOM], 1) << "the game goes on in its start room";
    EXPECT_NE(played.tape.find("room number 1"), std::string::npos) << played.tape;
  }
}

// A small portable generator, so that a seed gives the same game everywhere.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  int Below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int>(state_ % static_cast<uint32_t>(n));
  }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  uint32_t state_;
};

// A value for a table cell: mostly inside the tables, sometimes far outside.
int16_t OddOrRoom(Random& r, int rooms) {
  if (r.Chance(25))
    return static_cast<int16_t>(r.Chance(50) ? r.Between(-300, -1) : r.Between(rooms + 1, 999));
  return static_cast<int16_t>(r.Between(0, rooms));
}

// A random game on the shared vocabulary: rooms with exits, items and
// descriptions inside and outside the tables, and three verbs that do random
// things to the saved state (variables, flags, exits and descriptions by
// set_room_cell, items, the addressee, the counter) and print some of it.
// Nothing in it reads the random generator or the parser's memory, which a
// save does not keep.
std::string RandomGame(uint32_t seed) {
  Random r(seed);
  auto w = std::make_unique<World>();
  BuildVocabulary(*w);
  auto& h = w->db.header;
  h.DatabaseId = "RANDOM";
  const int rooms = r.Between(2, 8);
  h.MaxRoom = static_cast<int16_t>(rooms);
  h.StartRoom = 1;
  for (int room = 0; room <= rooms; ++room) {
    auto& row = w->state.RoomTable[static_cast<size_t>(room)];
    for (int d = 0; d < 6; ++d) row[static_cast<size_t>(d)] = r.Chance(50) ? 0 : OddOrRoom(r, rooms);
    row[ROOM_DESCRIPTION] = static_cast<int16_t>(r.Chance(10) ? r.Between(0, 200) : 128 + room);
    row[ROOM_PICTURE] = static_cast<int16_t>(r.Between(0, 99));
  }
  for (int i = 0; i < kItems; ++i)
    w->state.ItemLocation[static_cast<size_t>(i)] = r.Chance(20) ? ITEM_CARRIED : OddOrRoom(r, rooms);

  std::vector<Entry> entries = CommonEntries();
  for (int verb = kFirstDoing; verb < kFirstDoing + 3; ++verb) {
    std::vector<Step> steps;
    for (int n = r.Between(1, 6); n > 0; --n) {
      const int variable = r.Chance(20) ? VAR_LIMBO_ROOM : r.Between(4, 29);
      const int item = r.Below(kItems);
      switch (r.Below(12)) {
        case 0:
          steps.push_back({OP_SetVar, {r.Between(0, 999), variable}});
          break;
        case 1:
          steps.push_back({OP_AddVar, {r.Between(0, 999), variable}});
          break;
        case 2:
          steps.push_back(
              {r.Chance(50) ? OP_SetFlag : OP_ClearFlag, {r.Chance(20) ? FLAG_DARK : r.Between(2, 14)}});
          break;
        case 3:  // an exit or a description, to any value
          steps.push_back({OP_SetVar, {r.Between(0, rooms), 20}});
          steps.push_back({OP_SetVar, {r.Between(0, ROOM_DESCRIPTION), 21}});
          steps.push_back({OP_SetVar, {r.Between(0, 300), 22}});
          if (r.Chance(50)) steps.push_back({OP_NegateVar, {22}});
          steps.push_back({OP_SetRoomCell, {20, 21, 22}});
          break;
        case 4:
          steps.push_back({OP_PutInRoom, {item, r.Between(1, rooms)}});
          break;
        case 5:
          steps.push_back({OP_SwapLocations, {item, r.Below(kItems)}});
          break;
        case 6:
          steps.push_back({OP_SetAddressee, {r.Between(0, 51)}});
          break;
        case 7:
          steps.push_back({OP_AddCounter, {r.Between(1, 9)}});
          steps.push_back({OP_PrintCounter, {}});
          break;
        case 8:
          steps.push_back({OP_PrintVar, {variable}});
          break;
        case 9:
          steps.push_back({OP_GoTo, {r.Between(1, rooms)}});
          steps.push_back({OP_Look, {}});
          break;
        case 10:
          steps.push_back({OP_Carry, {item}});
          break;
        default:
          steps.push_back({r.Between(1, 51), {}});
      }
    }
    AddVerb(entries, verb, steps);
  }
  return DatabaseOf(*w, entries);
}

std::vector<std::string> RandomCommands(Random& r, int count) {
  const std::vector<std::string> fixed = {"look", "poke", "twist", "show", "jump", "l"};
  std::vector<std::string> commands;
  for (int i = 0; i < count; ++i) {
    switch (r.Below(4)) {
      case 0:
        commands.push_back("go " + kDirections[static_cast<size_t>(r.Below(6))]);
        break;
      case 1:
        commands.push_back((r.Chance(50) ? "take " : "drop ") +
                           kItemWords[static_cast<size_t>(r.Below(kItems))]);
        break;
      default:
        commands.push_back(fixed[static_cast<size_t>(r.Below(static_cast<int>(fixed.size())))]);
    }
  }
  return commands;
}

TEST(RestoreProperty, TheGamesOwnSaveRestoredPlaysOnAsTheGameThatSavedIt) {
  int compared = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string database = RandomGame(seed);
    Random r(seed + 1000);
    const std::vector<std::string> before = RandomCommands(r, r.Between(0, 8));
    const std::vector<std::string> after = RandomCommands(r, r.Between(1, 8));

    std::vector<std::string> lines = {"n"};
    lines.insert(lines.end(), before.begin(), before.end());
    lines.insert(lines.end(), {"save", "a"});
    lines.insert(lines.end(), after.begin(), after.end());
    const Played original = Play(database, lines);
    // A game that stopped before its save (an engine error) saved nothing.
    if (original.saveA.empty()) continue;
    ASSERT_GE(original.replies.size(), before.size() + 3) << original.tape;

    std::vector<std::string> restoring = {"a"};
    restoring.insert(restoring.end(), after.begin(), after.end());
    const Played restored = Play(database, restoring, original.saveA);
    EXPECT_EQ(test::Count(restored.replies[0], "Save area not found!"), 0u) << restored.tape;
    const std::vector<std::string> playedOn(
        original.replies.begin() + static_cast<std::ptrdiff_t>(before.size() + 3), original.replies.end());
    const std::vector<std::string> restoredOn(restored.replies.begin() + 1, restored.replies.end());
    EXPECT_EQ(restoredOn, playedOn) << "original:\n" << original.tape << "\nrestored:\n" << restored.tape;
    ++compared;
  }
  EXPECT_GE(compared, 40) << "most games reach their save";
}

}  // namespace
}  // namespace yarn
