// Tests of the terminal's picture-area snapshot and its picture-or-text test.
#include "frontends/terminal/picture_area.h"

#include <gtest/gtest.h>

#include "platform/palette.h"
#include "platform/screen.h"

namespace yarn {
namespace {

Screen GraphicsScreen() {
  Screen screen;
  screen.SetMode(40);
  return screen;
}

TEST(PictureArea, OnlyGraphicsBeyondTheRowsOwnTextCountAsAPicture) {
  Screen screen = GraphicsScreen();
  EXPECT_FALSE(PictureAreaHoldsPicture(screen));  // blank
  for (int row : {1, 12, 20, 21, 24}) {
    screen.MoveTo(row, 1);
    screen.Write("Text on the picture rows and below them");
  }
  EXPECT_FALSE(PictureAreaHoldsPicture(screen));  // text drawn as the screen draws it
  // One byte of the last scan line of the picture area, in the odd half.
  screen.Video()[kOddHalf + 79 * 80 + 39] ^= 0x01;
  EXPECT_TRUE(PictureAreaHoldsPicture(screen));
  screen.Video()[kOddHalf + 79 * 80 + 39] ^= 0x01;
  // The text window's scan lines are not the picture area.
  screen.Video()[80 * 80] = 0x55;
  EXPECT_FALSE(PictureAreaHoldsPicture(screen));
  Screen text;
  text.SetMode(80);
  EXPECT_FALSE(PictureAreaHoldsPicture(text));
}

TEST(PictureArea, PixelsFollowTheInterleavedLayoutAndTheColourSettings) {
  Screen screen = GraphicsScreen();
  screen.SetBackground(1);
  screen.SetPalette(0);
  screen.Video()[0] = 0x1B;                   // line 0: values 0, 1, 2, 3
  screen.Video()[kOddHalf + 80 + 79] = 0xC0;  // line 3, pixel 316: value 3
  PictureRgba rgba{};
  PictureAreaPixels(screen, rgba);
  const auto pixel = [&](int x, int y) {
    const size_t at = (static_cast<size_t>(y) * kPictureWidth + static_cast<size_t>(x)) * 4;
    EXPECT_EQ(rgba[at + 3], 0xFF);
    return Rgb{rgba[at], rgba[at + 1], rgba[at + 2]};
  };
  for (int value = 0; value < 4; ++value) EXPECT_EQ(pixel(value, 0), ColourOf(screen, value)) << value;
  EXPECT_EQ(pixel(316, 3), ColourOf(screen, 3));
  EXPECT_EQ(pixel(317, 3), ColourOf(screen, 0));
  EXPECT_EQ(pixel(316, 2), ColourOf(screen, 0));
}

TEST(PictureArea, SnapshotSeesChangesToThePictureAndItsColoursOnly) {
  Screen screen = GraphicsScreen();
  PictureAreaSnapshot snapshot;
  snapshot.Update(screen);
  EXPECT_FALSE(snapshot.Update(screen));
  screen.Video()[kOddHalf + 6399] = 1;
  EXPECT_TRUE(snapshot.Update(screen));
  EXPECT_FALSE(snapshot.Update(screen));
  screen.SetPalette(0);
  EXPECT_TRUE(snapshot.Update(screen));
  screen.Video()[6400] = 1;  // the text window
  EXPECT_FALSE(snapshot.Update(screen));
}

}  // namespace
}  // namespace yarn
