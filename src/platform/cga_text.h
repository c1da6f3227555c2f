#pragma once
// Text in the graphics mode, drawn into the colour-graphics memory the way the
// adapter's own text output does: 8x8 character cells, colour 3 on the
// background (colour 0), rows 1..25 at scan lines 0..199.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/video_layout.h"

namespace yarn {

// Draws character `c` into the cell at (row, column), both 1-based, 40 columns.
void DrawCgaCell(std::array<uint8_t, kVideoBytes>& video, int row, int column, unsigned char c);
// Draws `text` into row `row` from `column` on, as DrawCgaCell would each of
// its characters; the part past column 40 is not drawn.
void DrawCgaText(std::array<uint8_t, kVideoBytes>& video, int row, int column, std::string_view text);
// Blanks the cells of row `row` from `first` to `last` (1-based, 40 columns)
// as drawing a space into each would: every pixel of them colour 0.
void BlankCgaCells(std::array<uint8_t, kVideoBytes>& video, int row, int first, int last);
// Moves the scan lines of text rows 2..24 up by one row and blanks row 24.
void ScrollCgaRows(std::array<uint8_t, kVideoBytes>& video);

}  // namespace yarn
