// The adapter's colour set and the colour of a pixel value under the screen's
// background and palette settings.
#include "platform/palette.h"

#include "platform/screen.h"

namespace yarn {

const std::array<Rgb, 16> kCgaColours = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown: the monitor halves the green of dark yellow
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

int ColourNumberOf(uint8_t background, uint8_t palette, int pixelValue) {
  const int pixel = pixelValue & 3;
  if (pixel == 0) return background & 0x0F;
  // Palette 0 gives 2, 4, 6 and palette 1 gives 3, 5, 7; intensity adds 8.
  const int colour = pixel * 2 + (palette & 1);
  return (background & 0x10) ? colour + 8 : colour;
}

Rgb ColourOf(uint8_t background, uint8_t palette, int pixelValue) {
  return kCgaColours[static_cast<size_t>(ColourNumberOf(background, palette, pixelValue))];
}

Rgb ColourOf(const Screen& screen, int pixelValue) {
  return ColourOf(screen.Background(), screen.Palette(), pixelValue);
}

}  // namespace yarn
