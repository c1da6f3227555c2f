#pragma once
// Paints the emulated screen as the player sees it into 32-bit pixels
// (0xAARRGGBB): in the graphics mode the 320x200 colour-graphics memory in its
// background and palette colours (the text is already drawn into it), in text
// mode the character cells drawn with the 8x8 font, light grey on black.
#include <cstdint>

namespace yarn {
class Screen;
}

namespace yarn::window {

// `pixels` has room for FrameWidth(...) x 200 pixels, `pitch` pixels a line.
void PaintFrame(const Screen& screen, uint32_t* pixels, int pitch);

// The colour of one cell's cursor (colour 3 of the palette, or the text's).
uint32_t CursorColour(const Screen& screen);

}  // namespace yarn::window
