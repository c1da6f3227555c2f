// Tests of picture selection and loading, overlays, the cache and the stale
// mark.
#include <gtest/gtest.h>

#include "core/transfer.h"
#include "engine/special_functions.h"
#include "pictures/picture_bodies.h"
#include "pictures/pictures.h"
#include "support/scripted_platform.h"

namespace yarn {
namespace {

using test::FillPak;

constexpr uint8_t kOld = 0xEE;  // what was on screen before

// Room 2 shows R007 with overlays B012 (item 1, lying there) and B013 (item 2,
// carried); room 3 shows R008 with B014 for item 1. Each picture fills a few
// bytes of the even half with its own value.
class PicturesTest : public ::testing::Test {
 protected:
  explicit PicturesTest(int columns = 40) : rig(columns) {
    auto& h = in().world.db.header;
    h.MaxRoom = 5;
    h.MaxItem = 3;
    h.MaxPictureOverlay = 2;
    auto& state = in().world.state;
    state.RoomTable[2][ROOM_PICTURE] = 7;
    state.RoomTable[3][ROOM_PICTURE] = 8;
    in().world.db.PictureOverlays[0] = {2, 1, 12};
    in().world.db.PictureOverlays[1] = {2, 2, 13};
    in().world.db.PictureOverlays[2] = {3, 1, 14};
    state.ItemLocation[1] = 2;
    state.ItemLocation[2] = ITEM_CARRIED;
    in().Var(VAR_ROOM) = 2;
    in().Flag(FLAG_PICTURES_ON) = in().settings.GraphicsMode ? kTrue : kFalse;
    auto& files = rig.files.files;
    files["R007.PAK"] = FillPak(0, 4, 0x11);
    files["R008.PAK"] = FillPak(0, 4, 0x44);
    files["B012.PAK"] = FillPak(10, 2, 0x22);
    files["B013.PAK"] = FillPak(20, 2, 0x33);
    files["S001.PAK"] = FillPak(30, 2, 0x66);
    files["S002.PAK"] = FillPak(40, 2, 0x77);
    rig.screen.Video().fill(kOld);
  }
  Interpreter& in() { return *rig; }
  uint8_t At(int offset) { return rig.screen.Video()[static_cast<size_t>(offset)]; }
  bool Unchanged() {
    const auto& v = rig.screen.Video();
    return std::all_of(v.begin(), v.end(), [](uint8_t b) { return b == kOld; });
  }

  test::Rig rig;
};

TEST_F(PicturesTest, PictureNamesTakeTheLastThreeDigits) {
  const std::vector<std::tuple<char, int, std::string>> cases = {
      {'R', 7, "R007"}, {'B', 12, "B012"}, {'S', 0, "S000"}, {'R', 999, "R999"}, {'S', 1234, "S234"}};
  for (const auto& [letter, number, name] : cases) {
    SetPictureName(in(), letter, number);
    EXPECT_EQ(in().pictures.PictureName, name);
  }
}

TEST_F(PicturesTest, RoomPictureWithOverlaysOfItemsLyingInTheRoom) {
  in().Flag(FLAG_PICTURE_STALE) = kTrue;
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), 0x11);
  EXPECT_EQ(At(3), 0x11);
  EXPECT_EQ(At(10), 0x22);
  EXPECT_EQ(At(20), 0) << "the carried item's overlay is not drawn";
  EXPECT_EQ(At(6399), 0) << "the picture area is blanked first";
  EXPECT_EQ(At(8192 + 6399), 0);
  EXPECT_EQ(At(6400), kOld) << "the text rows stay";
  EXPECT_EQ(At(8192 + 6400), kOld);
  EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), kFalse);
  EXPECT_EQ(in().pictures.LoadedPictureName, "B012");
}

TEST_F(PicturesTest, SamePictureIsReadOnceUntilAnotherIsLoaded) {
  in().world.state.ItemLocation[1] = 0;  // no overlay
  ShowRoomPicture(in());
  rig.files.files["R007.PAK"] = FillPak(0, 4, 0x55);
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), 0x11) << "the buffer still held R007";
  in().world.state.ItemLocation[1] = 2;
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), 0x11);
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), 0x55) << "after an overlay the room picture is read again";
}

TEST_F(PicturesTest, MissingRoomPictureLeavesTheOldPictureUnderTheOverlays) {
  rig.files.files.erase("R007.PAK");
  in().Flag(FLAG_PICTURE_STALE) = kTrue;
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), kOld);
  EXPECT_EQ(At(100), kOld);
  EXPECT_EQ(At(10), 0x22);
  EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), kFalse);
}

TEST_F(PicturesTest, DarkRoomBlanksThePictureAreaOverlaysIncluded) {
  in().Flag(FLAG_DARK) = kTrue;
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), 0);
  EXPECT_EQ(At(10), 0);
  EXPECT_EQ(At(8192), 0);
  EXPECT_EQ(At(6400), kOld);
  // A light source carried makes it lit again.
  in().world.state.ItemFlags[2] = ITEM_FLAG_LIGHT;
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), 0x11);
}

TEST_F(PicturesTest, PicturesOffReadsAndDrawsNothingUntilSwitchedOn) {
  in().Flag(FLAG_PICTURES_ON) = kFalse;
  in().Flag(FLAG_PICTURE_STALE) = kTrue;
  ShowRoomPicture(in());
  RunSpecialFunction(in(), 5, 1, 1);
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(in().pictures.LoadedPictureName, "");
  EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), kFalse);
  in().Flag(FLAG_PICTURES_ON) = kTrue;
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), 0x11);
}

TEST_F(PicturesTest, FailedLoadsEmptyTheBufferAndKeepTheName) {
  std::string truncated = FillPak(0, 4, 0x11);
  truncated.pop_back();
  std::string badMark = FillPak(0, 4, 0x11);
  badMark[0] = 'x';
  const std::string tooLong = test::PakFile(std::vector<uint8_t>(kPictureBufferBytes + 1, 0x80));
  const std::string tooShort = test::PakFile({0x20, 0, 1, 0, 1, 0});
  for (const std::string& file : {truncated, badMark, tooLong, tooShort}) {
    ShowScenePicture(in(), 2);  // a good picture first
    ASSERT_NE(in().pictures.BufferWord(0), 0);
    rig.files.files["S003.PAK"] = file;
    ShowScenePicture(in(), 3);
    EXPECT_EQ(in().pictures.BufferWord(0), 0);
    EXPECT_EQ(in().pictures.LoadedPictureName, "S003");
    DrawPicture(in());
    EXPECT_TRUE(Unchanged());
  }
}

TEST_F(PicturesTest, OverlayChangeMarksThePictureStale) {
  struct Case {
    int16_t item;
    int16_t room;
    bool staleAfter;
  };
  const std::vector<Case> cases = {
      {1, 2, true},   // has an overlay here
      {2, 2, true},   // the test ignores where the item is
      {3, 2, false},  // no overlay
      {2, 3, false},  // its overlay is in another room
  };
  for (const Case& c : cases) {
    in().Flag(FLAG_PICTURE_STALE) = kFalse;
    in().Var(VAR_ROOM) = c.room;
    CheckOverlayChange(in(), c.item);
    EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), c.staleAfter ? kTrue : kFalse) << "item " << c.item;
  }
  in().Flag(FLAG_PICTURE_STALE) = kTrue;
  CheckOverlayChange(in(), 3);
  EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), kTrue);
}

TEST_F(PicturesTest, CachedPicturesShowWithoutTheirFiles) {
  in().Var(5) = 1;
  RunSpecialFunction(in(), 2, 5, 5);
  in().Var(5) = 2;
  RunSpecialFunction(in(), 2, 5, 5);
  EXPECT_EQ(in().pictures.PictureCacheCount, 2);
  EXPECT_TRUE(Unchanged()) << "caching draws nothing";
  rig.files.files.clear();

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

TEST_F(PicturesTest, FullCacheTakesNoMorePictures) {
  PictureState& p = in().pictures;
  in().Var(5) = 1;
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

TEST_F(PicturesTest, SingleRoomAndOverlayPicturesCountFromOne) {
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
  in().Var(5) = 99;
  RunSpecialFunction(in(), 11, 5, 5);
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(in().pictures.PictureCacheCount, 2);
}

TEST_F(PicturesTest, OtherSpecialFunctions) {
  RunSpecialFunction(in(), 5, 1, 1);
  EXPECT_EQ(At(30), 0x66);

  in().world.state.ItemFlags[1] = 5;
  in().Var(VAR_FLAGS_SWAP) = 9;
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
  rig.screen.Video().fill(kOld);
  for (int16_t f : {0, 12, -1}) RunSpecialFunction(in(), f, 1, 1);
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(in().world.state.ItemFlags, before.ItemFlags);

  EXPECT_THROW(RunSpecialFunction(in(), 2, 64, 64), Transfer) << "a variable outside 0..63";
  EXPECT_THROW(RunSpecialFunction(in(), 9, 0, 4), Transfer) << "an item outside the table";
}

class PicturesIn80ColumnsTest : public PicturesTest {
 protected:
  PicturesIn80ColumnsTest() : PicturesTest(80) {}
};

TEST_F(PicturesIn80ColumnsTest, NothingIsLoadedOrDrawnAndStaleIsKept) {
  in().Flag(FLAG_PICTURE_STALE) = kTrue;
  ShowRoomPicture(in());
  in().Var(5) = 1;
  for (int16_t f : {2, 4, 5, 7, 8, 10, 11}) RunSpecialFunction(in(), f, 5, 5);
  DrawPicture(in());
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(in().pictures.LoadedPictureName, "");
  EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), kTrue);
  CheckOverlayChange(in(), 1);
  EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), kTrue);
}

}  // namespace
}  // namespace yarn
