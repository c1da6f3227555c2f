#pragma once
// The 8x8 character set of the graphics-mode text, generated at build time
// from a console font: eight scan lines per character, top first, the
// leftmost pixel in bit 7.
#include <array>
#include <cstdint>

namespace yarn {
extern const std::array<std::array<uint8_t, 8>, 256> kCgaFont;
}  // namespace yarn
