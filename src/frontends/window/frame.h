#pragma once
// Paints the emulated screen as the player sees it into 32-bit pixels
// (0xAARRGGBB): in the graphics mode the 320x200 colour-graphics memory in its
// background and palette colours (the text is already drawn into it), in text
// mode the character cells drawn with the 8x8 font, light grey on black.
#include <array>
#include <cstdint>
#include <string_view>

namespace yarn {
class Screen;
}

namespace yarn::window {

// `pixels` has room for FrameWidth(...) x kScreenHeight pixels, `pitch` pixels a line.
void PaintFrame(const Screen& screen, uint32_t* pixels, int pitch);

// The colour of one cell's cursor (colour 3 of the palette, or the text's).
uint32_t CursorColour(const Screen& screen);
// The colour behind the text (the background colour, or the text's).
uint32_t PaperColour(const Screen& screen);

// Paints one 8x8 cell at text row `row`, column `column` (from 1): bit 7 of
// `bits[y]` is the cell's leftmost dot on line y.
void PaintCell(const std::array<uint8_t, 8>& bits, int row, int column, uint32_t ink, uint32_t paper,
               uint32_t* pixels, int pitch);

// Paints the characters `text` (the PC's character set) with the 8x8 font on
// text row `row` (from 1) from column 1, the rest of the `columns` cells in
// `paper`.
void PaintTextRow(std::string_view text, int row, int columns, uint32_t ink, uint32_t paper, uint32_t* pixels,
                  int pitch);

}  // namespace yarn::window
