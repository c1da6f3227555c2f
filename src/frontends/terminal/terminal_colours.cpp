// Mapping the adapter's 16 colours to the colours of the terminal at hand.
#include "frontends/terminal/terminal_colours.h"

#include <array>
#include <cstdlib>

#include "platform/palette.h"

namespace yarn {
namespace {

// The adapter numbers blue as 1 and red as 4; terminals the other way round.
int AnsiOf(int cga) {
  // Swaps bits 0 and 2 and keeps green and brightness: 1 becomes 4, and 6 becomes 3.
  return (cga & 8) | ((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2);
}

// Returns the index of the nearest cube level; a tie keeps the lower one. For 170 the distance to
// 175 is 5, so the result is 3.
int CubeLevel(uint8_t value) {
  constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kLevels[static_cast<size_t>(i)] - value) <
        std::abs(kLevels[static_cast<size_t>(best)] - value))
      best = i;
  return best;
}

int ColourNumber(ColourDepth depth, int cga) {
  const Rgb rgb = kCgaColours[static_cast<size_t>(cga & 15)];
  switch (depth) {
    case ColourDepth::Direct:
      return (rgb.r << 16) | (rgb.g << 8) | rgb.b;
    case ColourDepth::Indexed256:
      // The 6x6x6 cube follows the first 16 colours, so the results run from 16 to 231.
      return 16 + 36 * CubeLevel(rgb.r) + 6 * CubeLevel(rgb.g) + CubeLevel(rgb.b);
    case ColourDepth::Sixteen:
      return AnsiOf(cga & 15);
    case ColourDepth::Eight:
      return AnsiOf(cga & 15) & 7;
    case ColourDepth::None:
      break;
  }
  return -1;
}

}  // namespace

ColourDepth DepthOf(bool hasColours, int colours) {
  // The tests go from the largest count down, so each depth takes what the one before left.
  if (!hasColours || colours < 8) return ColourDepth::None;
  if (colours >= (1 << 24)) return ColourDepth::Direct;
  if (colours >= 256) return ColourDepth::Indexed256;
  if (colours >= 16) return ColourDepth::Sixteen;
  return ColourDepth::Eight;
}

TerminalColour ForegroundOf(ColourDepth depth, int cga) {
  // Eight colours lose the brightness bit, so bold stands in: 12 becomes colour 1 in bold.
  return TerminalColour{ColourNumber(depth, cga), depth == ColourDepth::Eight && (cga & 8) != 0};
}

int BackgroundOf(ColourDepth depth, int cga) {
  return ColourNumber(depth, cga);
}

}  // namespace yarn
