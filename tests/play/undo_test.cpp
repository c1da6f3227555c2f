// Undo played for real on the demo adventure: each case plays some lines,
// then a line to undo and the undo command, and everything the line changed
// must be as it was (the world, the pictures, the picture area of the screen,
// the random generator, the parser's memory of the last command).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/undo.h"
#include "platform/video_layout.h"
#include "play/run.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"

namespace yarn {
namespace {

namespace fs = std::filesystem;

// What a line can change, as far as the player could ever tell.
struct Observed {
  GameState world;
  std::string picturesArea;  // the graphics memory of rows 1 to 20
  std::vector<uint8_t> pictureBuffer;
  std::string loadedPicture;
  uint8_t background = 0;
  uint8_t palette = 0;
  uint32_t nextRandom = 0;
  int16_t lastVerb = 0;
  int16_t lastNoun = 0;
  int16_t pronoun = 0;
  int undoDepth = 0;
  bool operator==(const Observed&) const = default;
};

struct Played {
  Observed observed;
  std::string tape;
  int slotsMade = 0;  // of the undo ring
};

// Plays the demo in 40 columns (no saved game at the start), then `lines`,
// until the lines run out. Saved games stay in `files` between plays.
// `opening` are the answers to the start-up's questions.
Played PlayDemo(const std::vector<std::string>& lines, test::MemoryFiles* saves = nullptr,
                const std::vector<std::string>& opening = {"40", "n"}) {
  test::Rig rig(80);
  const fs::path demo = fs::path(YARN_BINARY_DIR) / "games" / "demo";
  for (const auto& entry : fs::directory_iterator(demo)) {
    std::ifstream file(entry.path(), std::ios::binary);
    rig.files.files[test::UpperAscii(entry.path().filename().string())] =
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (saves != nullptr)
    for (const auto& [name, text] : saves->files)
      if (name.starts_with("SAVEG")) rig.files.files[name] = text;
  rig.keyboard.lines = {opening.begin(), opening.end()};
  rig.keyboard.lines.insert(rig.keyboard.lines.end(), lines.begin(), lines.end());
  Run(*rig);
  if (saves != nullptr) saves->files = rig.files.files;

  Interpreter& in = *rig;
  Played played;
  Observed& o = played.observed;
  o.world = in.world.state;
  const auto& video = rig.screen.Video();
  for (int y = 0; y < 160; ++y) {
    const auto line = video.begin() + static_cast<std::ptrdiff_t>(ScanLineOffset(y));
    o.picturesArea.append(line, line + 80);
  }
  o.pictureBuffer.assign(in.pictures.PictureBuffer.begin(), in.pictures.PictureBuffer.end());
  o.loadedPicture = in.pictures.LoadedPictureName;
  o.background = rig.screen.Background();
  o.palette = rig.screen.Palette();
  Pcg32 random = in.random;
  o.nextRandom = random.Next();
  o.lastVerb = in.parser.command.Verb;
  o.lastNoun = in.parser.command.Noun;
  o.pronoun = in.parser.PronounReferent;
  o.undoDepth = in.undo.Depth();
  played.slotsMade = in.undo.SlotsMade();
  played.tape = rig.Finish();
  return played;
}

bool DemoBuilt() {
  return fs::exists(fs::path(YARN_BINARY_DIR) / "games" / "demo" / "YRN01A.DAT");
}

struct UndoCase {
  const char* name;
  std::vector<std::string> before;  // played first
  std::string undone;               // the line that is undone ("" for none)
  const char* said;                 // what the undo says
};

TEST(Undo, PutsBackEverythingTheLineChanged) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo adventure is not built";
  const std::vector<UndoCase> cases = {
      {"a move (and its room picture)", {}, "n", "Undone: N"},
      {"two moves on one line", {}, "n. n", "Undone: N. N"},
      {"an item taken", {}, "get tinderbox", "Undone: GET TINDERBOX"},
      {"a flag (the lantern lit)", {"get tinderbox and lantern"}, "light lantern", "Undone: LIGHT LANTERN"},
      {"a counter (the lit lantern burning)",
       {"get tinderbox and lantern", "light lantern", "n"},
       "s",
       "Undone: S"},
      {"a pronoun and the last command", {"get lantern"}, "drop it", "Undone: DROP IT"},
      {"undo at the first turn", {}, "", "Nothing to undo."},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Played reference = PlayDemo(c.before);
    std::vector<std::string> lines = c.before;
    if (!std::string(c.undone).empty()) {
      lines.push_back(c.undone);
      const Played changed = PlayDemo(lines);
      EXPECT_NE(changed.observed.world, reference.observed.world) << "the line changes nothing to undo";
    }
    lines.push_back(std::string(kUndoCommand));
    Played undone = PlayDemo(lines);
    EXPECT_NE(undone.tape.find(c.said), std::string::npos) << undone.tape;
    // The ring too is as it was: one step fewer than after the undone line.
    EXPECT_EQ(undone.observed, reference.observed);
  }
}

TEST(Undo, GoesBackThirtyTwoLinesAndNoFurther) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo adventure is not built";
  std::vector<std::string> moves;
  for (int i = 0; i < 17; ++i) {
    moves.push_back("n");
    moves.push_back("s");
  }
  // 34 moves: 32 can be undone, back to the state after the first two.
  const Played reference = PlayDemo({"n", "s"});
  std::vector<std::string> lines = moves;
  for (int i = 0; i < 32; ++i) lines.push_back("!undo");
  Played undone = PlayDemo(lines);
  EXPECT_EQ(undone.observed.world, reference.observed.world);
  EXPECT_EQ(undone.observed.picturesArea, reference.observed.picturesArea);
  EXPECT_EQ(undone.tape.find("Nothing to undo."), std::string::npos);
  lines.push_back("!undo");
  undone = PlayDemo(lines);
  EXPECT_NE(undone.tape.find("Nothing to undo."), std::string::npos);
}

// The ring takes no memory for steps nobody has taken: the start-up (the
// load, the saved-game question) makes no slot, the first prompt the one its
// line's step goes to, and every line one more until the ring is full.
TEST(Undo, MakesASlotOnlyWhenAStepIsCaptured) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo adventure is not built";
  EXPECT_EQ(PlayDemo({}, nullptr, {"40"}).slotsMade, 0);
  EXPECT_EQ(PlayDemo({}).slotsMade, 1);
  EXPECT_EQ(PlayDemo({"n", "s", "i"}).slotsMade, 4);
  EXPECT_EQ(PlayDemo(std::vector<std::string>(kUndoDepth + 5, "i")).slotsMade, kUndoDepth + 1);
}

TEST(Undo, AfterARestoreGoesBackToTheRestoredGameNotBeforeIt) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo adventure is not built";
  // Save with the tinderbox, die on the bridge, play again and restore: the
  // reload forgets every undo step, so undo stops at the restored game.
  test::MemoryFiles saves;
  const std::vector<std::string> toTheBridge = {"get tinderbox", "n", "e", "e"};
  std::vector<std::string> lines = toTheBridge;
  lines.insert(lines.end(), {"save", "a", "quickly cross the bridge", "y", "a"});
  const Played restored = PlayDemo(lines, &saves);
  ASSERT_NE(restored.tape.find("Want to use your old saved game"), std::string::npos) << restored.tape;
  EXPECT_EQ(restored.observed.undoDepth, 0);

  lines.insert(lines.end(), {"w", "!undo"});
  const Played undone = PlayDemo(lines, &saves);
  EXPECT_EQ(undone.observed, restored.observed);
  lines.push_back("!undo");
  EXPECT_NE(PlayDemo(lines, &saves).tape.rfind("Nothing to undo."), std::string::npos);
}

TEST(Undo, TheTapeShowsTheUndoOnceAndNotTheRestoredScreenAgain) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo adventure is not built";
  const std::string tape = PlayDemo({"n", "!undo", "i"}).tape;
  const size_t undo = tape.find("SPINNER, I WANT YOU TO !undo\nUndone: N\n");
  ASSERT_NE(undo, std::string::npos) << tape;
  // After the undo only the next prompt and the inventory follow.
  EXPECT_EQ(tape.substr(undo),
            "SPINNER, I WANT YOU TO !undo\nUndone: N\nSPINNER, I WANT YOU TO i\n\n"
            "I'm carrying nothing at all.\nSPINNER, I WANT YOU TO\n");
}

TEST(Undo, AtThePlayAgainQuestionTakesBackTheFatalLine) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo adventure is not built";
  const std::vector<std::string> toTheBridge = {"get tinderbox", "n", "e", "e"};
  const Played reference = PlayDemo(toTheBridge);
  for (const char* answer : {"!undo", "undo", " Undo "}) {
    SCOPED_TRACE(answer);
    std::vector<std::string> lines = toTheBridge;
    lines.insert(lines.end(), {"quickly cross the bridge", answer});
    const Played undone = PlayDemo(lines);
    ASSERT_NE(undone.tape.find("play again?"), std::string::npos) << undone.tape;
    EXPECT_NE(undone.tape.find("Undone: QUICKLY CROSS THE BRIDGE"), std::string::npos) << undone.tape;
    // Play goes on from before the fatal line: no new game was loaded.
    EXPECT_EQ(undone.observed, reference.observed);
    EXPECT_EQ(test::Count(undone.tape, "now loading"), 1u) << undone.tape;
  }
}

TEST(Undo, TakesBackARestoreDuringPlay) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo adventure is not built";
  test::MemoryFiles saves;
  PlayDemo({"get tinderbox", "n", "save", "b"}, &saves);
  const Played before = PlayDemo({"e"}, &saves);
  const Played restored = PlayDemo({"e", "!restore", "b"}, &saves);
  EXPECT_NE(restored.tape.find("Which save game area (A-D) ? b"), std::string::npos) << restored.tape;
  EXPECT_EQ(restored.observed.world.ItemLocation,
            PlayDemo({"get tinderbox", "n"}).observed.world.ItemLocation);
  const Played undone = PlayDemo({"e", "!restore", "b", "undo"}, &saves);
  EXPECT_NE(undone.tape.find("Undone: !RESTORE"), std::string::npos) << undone.tape;
  EXPECT_EQ(undone.observed.world, before.observed.world);
  // An answer that is no area restores nothing.
  const Played refused = PlayDemo({"e", "!restore", ""}, &saves);
  EXPECT_NE(refused.tape.find("Not restored."), std::string::npos) << refused.tape;
  EXPECT_EQ(refused.observed.world, before.observed.world);
}

}  // namespace
}  // namespace yarn
