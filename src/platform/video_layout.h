#pragma once
// The layout of the four-colour graphics memory that the 40-column screen
// emulates: 320x200 pixels, 2 bits a pixel with the leftmost pixel in the high
// bits, 80 bytes a scan line; the even scan lines fill the first 8 KB, the odd
// ones the second. Text is drawn into it in 8x8 character cells.
//
// Every part of the program that lays out the screen (the screen itself, the
// tape, the graphics-mode text, the text window and the front-ends) takes
// its rows, columns and cell size from here.
#include <cstddef>

namespace yarn {

// The text screen: 25 rows of 40 columns (the graphics mode) or 80. The
// text routines scroll rows 1 to 24 and never write row 25.
inline constexpr int kScreenRows = 25;
inline constexpr int kLastScrollRow = 24;
inline constexpr int kGraphicsColumns = 40;
inline constexpr int kTextColumns = 80;
inline constexpr int kCellPixels = 8;

inline constexpr int kVideoBytes = 16384;
inline constexpr int kOddHalf = 8192;
inline constexpr int kLineBytes = 80;
inline constexpr int kGraphicsWidth = kGraphicsColumns * kCellPixels;
inline constexpr int kScreenHeight = kScreenRows * kCellPixels;
// The 80-column text screen drawn with the same cells.
inline constexpr int kTextWidth = kTextColumns * kCellPixels;
static_assert(kScreenHeight / 2 * kLineBytes <= kOddHalf && kGraphicsWidth / 4 == kLineBytes);

// Offset of scan line y (0..199) in the graphics memory.
constexpr size_t ScanLineOffset(int y) {
  return static_cast<size_t>((y & 1) * kOddHalf + (y >> 1) * kLineBytes);
}

}  // namespace yarn
