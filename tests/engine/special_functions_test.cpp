// Tests of the special functions of opcode 110: the picture cache, single
// room and overlay pictures, scene pictures, the key wait, the restore
// dialogue and the exchange of an item's flags with a variable.
#include "engine/special_functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/transfer.h"
#include "pictures/pictures.h"
#include "support/picture_rig.h"

namespace yarn {
namespace {

using test::kOld;

// The tests put a number into a variable, pass that variable's index to RunSpecialFunction, and
// check the screen bytes and picture state left behind. For the picture functions the operand is
// thus not the picture number itself. Cache contents carry over from call to call within a test,
// so caching must come before showing, and emptying ends both. Video memory is refilled with kOld
// where a later check must tell new drawing from old.
class SpecialFunctionsTest : public test::PicturesTest {};

TEST_F(SpecialFunctionsTest, CachedPicturesShowWithoutTheirFiles) {
  in().Var(5) = 1;
  RunSpecialFunction(in(), 2, 5, 5);
  in().Var(5) = 2;
  RunSpecialFunction(in(), 2, 5, 5);
  EXPECT_EQ(in().pictures.PictureCacheCount, 2);
  EXPECT_TRUE(Unchanged()) << "caching draws nothing";
  // With no files left, whatever function 4 draws below can come only from the cache.
  rig.files.files.clear();

  // Function 4 takes a place in the cache counted from 0, in order of caching: picture 1 sits at
  // place 0 and gives 0x66, picture 2 at place 1 and gives 0x77.
  in().Var(6) = 0;
  RunSpecialFunction(in(), 4, 6, 6);
  EXPECT_EQ(At(30), 0x66);
  EXPECT_EQ(in().pictures.LoadedPictureName, "");
  in().Var(6) = 1;
  RunSpecialFunction(in(), 4, 6, 6);
  EXPECT_EQ(At(40), 0x77);

  // A number never cached, or one after the cache was emptied, does nothing.
  const auto buffer = in().pictures.PictureBuffer;
  in().Var(6) = 2;
  RunSpecialFunction(in(), 4, 6, 6);
  RunSpecialFunction(in(), 3, 0, 0);
  in().Var(6) = 0;
  RunSpecialFunction(in(), 4, 6, 6);
  EXPECT_EQ(in().pictures.PictureBuffer, buffer);
  EXPECT_EQ(in().pictures.PictureCacheFill, 0);
}

TEST_F(SpecialFunctionsTest, FullCacheTakesNoMorePictures) {
  PictureState& p = in().pictures;
  in().Var(5) = 1;
  // One call more than there are places. Caching the same picture again takes a new place each
  // time, and the surplus call is ignored without throwing.
  for (int i = 0; i < kPictureCacheStarts + 1; ++i) RunSpecialFunction(in(), 2, 5, 5);
  EXPECT_EQ(p.PictureCacheCount, kPictureCacheStarts);
  const int fill = p.PictureCacheFill;
  EXPECT_EQ(fill, kPictureCacheStarts * (p.BufferWord(0) / 2 + 2));

  // By words: a picture with length word 10,000 takes 5,002 words; two do not fit.
  RunSpecialFunction(in(), 3, 0, 0);
  rig.files.files["S009.PAK"] = test::PakFile(test::Body({.length = 10000}, std::vector<uint8_t>(9000, 0)));
  in().Var(5) = 9;
  RunSpecialFunction(in(), 2, 5, 5);
  RunSpecialFunction(in(), 2, 5, 5);
  EXPECT_EQ(p.PictureCacheCount, 1);
  EXPECT_EQ(p.PictureCacheFill, 5002);
}

TEST_F(SpecialFunctionsTest, SingleRoomAndOverlayPicturesCountFromOne) {
  struct Case {
    int16_t function;
    int16_t position;
    int drawnAt;  // -1: nothing drawn
  };
  const std::vector<Case> cases = {
      {7, 1, 10}, {7, 3, -1 /* B014 has no file */}, {7, 0, -1}, {7, 4, -1}, {8, 3, 0}, {8, 0, -1},
      {8, 7, -1},
  };
  for (const Case& c : cases) {
    rig.screen.Video().fill(kOld);
    // Forgetting the loaded name along with the screen keeps one case from influencing the next.
    in().pictures.LoadedPictureName.clear();
    in().Var(5) = c.position;
    RunSpecialFunction(in(), c.function, 5, 5);
    if (c.drawnAt < 0)
      EXPECT_TRUE(Unchanged()) << "function " << c.function << " position " << c.position;
    else
      EXPECT_NE(At(c.drawnAt), kOld) << "function " << c.function << " position " << c.position;
  }
  // 10 and 11 cache instead of drawing.
  rig.screen.Video().fill(kOld);
  in().Var(5) = 1;
  RunSpecialFunction(in(), 10, 5, 5);
  in().Var(5) = 3;
  RunSpecialFunction(in(), 11, 5, 5);
  // Position 99 is out of range and adds no entry, so three calls leave a count of 2.
  in().Var(5) = 99;
  RunSpecialFunction(in(), 11, 5, 5);
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(in().pictures.PictureCacheCount, 2);
}

TEST_F(SpecialFunctionsTest, OtherSpecialFunctions) {
  RunSpecialFunction(in(), 5, 1, 1);
  EXPECT_EQ(At(30), 0x66);

  in().world.state.ItemFlags[1] = 5;
  in().Var(VAR_FLAGS_SWAP) = 9;
  // The last operand picks the item: 1 here swaps 5 and 9, while 4 further down throws.
  RunSpecialFunction(in(), 9, 0, 1);
  EXPECT_EQ(in().world.state.ItemFlags[1], 9);
  EXPECT_EQ(in().Var(VAR_FLAGS_SWAP), 5);

  rig.screen.MoveTo(21, 1);
  RunSpecialFunction(in(), 6, 0, 0);
  EXPECT_EQ(rig.keyboard.keysWaited, 1);

  rig.keyboard.lines = {"n"};
  RunSpecialFunction(in(), 1, 0, 0);
  EXPECT_TRUE(rig.keyboard.lines.empty()) << "the restore dialogue asked";

  const GameState before = in().world.state;
  // Function 5 has already drawn, so the screen needs refilling before Unchanged can judge the
  // unknown function numbers.
  rig.screen.Video().fill(kOld);
  for (int16_t f : {0, 12, -1}) RunSpecialFunction(in(), f, 1, 1);
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(in().world.state.ItemFlags, before.ItemFlags);

  EXPECT_THROW(RunSpecialFunction(in(), 2, 64, 64), Transfer) << "a variable outside 0..63";
  EXPECT_THROW(RunSpecialFunction(in(), 9, 0, 4), Transfer) << "an item outside the table";
}

}  // namespace
}  // namespace yarn
