#pragma once
// The colours of the colour-graphics adapter, for every front-end that shows
// the emulated screen and for screenshots.
//
// The 16 colours are the adapter's fixed set. In the 320x200 four-colour mode
// pixel value 0 is the background colour (the low four bits of the background
// setting); values 1..3 come from the selected palette: palette 0 is green,
// red, brown, palette 1 cyan, magenta, light grey, and the intensity bit
// (16 in the background setting) selects their bright forms (light green,
// light red, yellow; light cyan, light magenta, white).
#include <array>
#include <cstdint>

namespace yarn {

class Screen;

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The 16 colours by number: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8..15 their bright forms (8 dark grey,
// 14 yellow, 15 white).
extern const std::array<Rgb, 16> kCgaColours;

// Light grey on black: the colours of the 80-column text screen.
inline constexpr int kTextForeground = 7;
inline constexpr int kTextBackground = 0;

// Colour number (0..15) of a four-colour pixel value (0..3, higher bits
// ignored) under the given background and palette settings.
int ColourNumberOf(uint8_t background, uint8_t palette, int pixelValue);
Rgb ColourOf(uint8_t background, uint8_t palette, int pixelValue);
// The same with the screen's current settings.
Rgb ColourOf(const Screen& screen, int pixelValue);

}  // namespace yarn
