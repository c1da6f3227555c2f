// Tests of the adapter colours under the background and palette settings.
#include "platform/palette.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/screen.h"

namespace yarn {
namespace {

TEST(PaletteTest, FourColourModeColours) {
  struct Case {
    uint8_t background;
    uint8_t palette;
    int pixel;
    Rgb colour;
  };
  const std::vector<Case> cases = {
      // pixel 0: the background colour, the low four bits of the setting
      {0x00, 1, 0, {0x00, 0x00, 0x00}},
      {0x01, 1, 0, {0x00, 0x00, 0xAA}},
      {0x06, 0, 0, {0xAA, 0x55, 0x00}},
      {0x0E, 0, 0, {0xFF, 0xFF, 0x55}},
      {0x18, 1, 0, {0x55, 0x55, 0x55}},  // intensity does not touch the background
      // palette 0: green, red, brown; bright: light green, light red, yellow
      {0x00, 0, 1, {0x00, 0xAA, 0x00}},
      {0x00, 0, 2, {0xAA, 0x00, 0x00}},
      {0x00, 0, 3, {0xAA, 0x55, 0x00}},
      {0x10, 0, 1, {0x55, 0xFF, 0x55}},
      {0x10, 0, 2, {0xFF, 0x55, 0x55}},
      {0x10, 0, 3, {0xFF, 0xFF, 0x55}},
      // palette 1: cyan, magenta, light grey; bright: light cyan, light magenta, white
      {0x00, 1, 1, {0x00, 0xAA, 0xAA}},
      {0x00, 1, 2, {0xAA, 0x00, 0xAA}},
      {0x00, 1, 3, {0xAA, 0xAA, 0xAA}},
      {0x10, 1, 1, {0x55, 0xFF, 0xFF}},
      {0x10, 1, 2, {0xFF, 0x55, 0xFF}},
      {0x1F, 1, 3, {0xFF, 0xFF, 0xFF}},
      // only the lowest bit of the palette setting counts
      {0x00, 2, 1, {0x00, 0xAA, 0x00}},
  };
  for (const Case& c : cases) {
    const Rgb got = ColourOf(c.background, c.palette, c.pixel);
    EXPECT_EQ(got, c.colour) << "background " << int(c.background) << " palette " << int(c.palette)
                             << " pixel " << c.pixel;
  }
}

TEST(PaletteTest, ScreenSettingsSelectTheColours) {
  Screen screen;
  screen.SetMode(40);
  screen.SetBackground(0x11);
  screen.SetPalette(0);
  EXPECT_EQ(ColourOf(screen, 0), (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(ColourOf(screen, 3), (Rgb{0xFF, 0xFF, 0x55}));
}

}  // namespace
}  // namespace yarn
