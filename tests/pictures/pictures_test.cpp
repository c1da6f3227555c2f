// Tests of picture selection and loading, overlays, the cache and the stale
// mark.
#include <gtest/gtest.h>

#include "core/transfer.h"
#include "engine/special_functions.h"
#include "pictures/pictures.h"
#include "support/picture_rig.h"

namespace yarn {
namespace {

using test::FillPak;
using test::kOld;
using test::PicturesTest;

// Numbers are padded with zeros to three digits and longer ones lose their leading digits: 7 gives
// "007", 1234 gives "234". The name thus stays a letter and three digits whatever number is passed
// here.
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
  // Each half of the graphics memory holds every other scan line, 80 bytes each, the second half
  // starting at 8192. The picture area is 160 lines, so 80 lines or 6400 bytes per half; 6399 is
  // its last byte and 6400 starts the text rows.
  EXPECT_EQ(At(6399), 0) << "the picture area is blanked first";
  EXPECT_EQ(At(8192 + 6399), 0);
  EXPECT_EQ(At(6400), kOld) << "the text rows stay";
  EXPECT_EQ(At(8192 + 6400), kOld);
  EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), kFalse);
  // The overlay shares the one picture buffer with the room picture and is loaded after it, so its
  // name is the one that remains.
  EXPECT_EQ(in().pictures.LoadedPictureName, "B012");
}

TEST_F(PicturesTest, SamePictureIsReadOnceUntilAnotherIsLoaded) {
  in().world.state.ItemLocation[1] = 0;  // no overlay
  ShowRoomPicture(in());
  // Changing the file behind the loaded picture makes a second read visible: 0x55 on the screen
  // would mean the file was opened again.
  rig.files.files["R007.PAK"] = FillPak(0, 4, 0x55);
  ShowRoomPicture(in());
  EXPECT_EQ(At(0), 0x11) << "the buffer still held R007";
  in().world.state.ItemLocation[1] = 2;
  // This call still finds R007 in the buffer and draws 0x11, then the overlay takes the buffer
  // over. Only the call after it has to read R007 again.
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
  // Byte 100 lies inside the area that is otherwise blanked, so its old value shows that a failed
  // load skips the blanking too.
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
  // The switch must also hold for pictures asked for by a special function, not just for the room
  // picture.
  RunSpecialFunction(in(), 5, 1, 1);
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(in().pictures.LoadedPictureName, "");
  // With pictures off the mark is cleared although nothing was drawn; in 80 columns it is kept.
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
  // One byte more than the buffer holds, the smallest overflow.
  const std::string tooLong = test::PakFile(std::vector<uint8_t>(kPictureBufferBytes + 1, 0x80));
  const std::string tooShort = test::PakFile({0x20, 0, 1, 0, 1, 0});
  for (const std::string& file : {truncated, badMark, tooLong, tooShort}) {
    // Filling the buffer first makes the zero below prove that the failed load emptied it, not
    // that it was empty from the start.
    ShowScenePicture(in(), 2);  // a good picture first
    ASSERT_NE(in().pictures.BufferWord(0), 0);
    rig.files.files["S003.PAK"] = file;
    ShowScenePicture(in(), 3);
    EXPECT_EQ(in().pictures.BufferWord(0), 0);
    EXPECT_EQ(in().pictures.LoadedPictureName, "S003");
    // A first buffer word of 0 must make drawing a no-op, so a failed load can safely be followed
    // by a draw.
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
    // The mark is cleared for each case, since the check only ever sets it here and an earlier
    // case would otherwise show through.
    in().Flag(FLAG_PICTURE_STALE) = kFalse;
    in().Var(VAR_ROOM) = c.room;
    CheckOverlayChange(in(), c.item);
    EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), c.staleAfter ? kTrue : kFalse) << "item " << c.item;
  }
  in().Flag(FLAG_PICTURE_STALE) = kTrue;
  // An item without an overlay must leave a mark already set alone, not overwrite it with false.
  CheckOverlayChange(in(), 3);
  EXPECT_EQ(in().Flag(FLAG_PICTURE_STALE), kTrue);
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
