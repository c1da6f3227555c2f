#pragma once
// The layout of the four-colour graphics memory that the 40-column screen
// emulates: 320x200 pixels, 2 bits a pixel with the leftmost pixel in the high
// bits, 80 bytes a scan line; the even scan lines fill the first 8 KB, the odd
// ones the second. Text is drawn into it in 8x8 character cells.
#include <cstddef>

namespace yarn {

inline constexpr int kVideoBytes = 16384;
inline constexpr int kOddHalf = 8192;
inline constexpr int kLineBytes = 80;
inline constexpr int kGraphicsWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kCellPixels = 8;
// The 80-column text screen drawn with the same cells.
inline constexpr int kTextWidth = 80 * kCellPixels;

// Offset of scan line y (0..199) in the graphics memory.
constexpr size_t ScanLineOffset(int y) {
  return static_cast<size_t>((y & 1) * kOddHalf + (y >> 1) * kLineBytes);
}

}  // namespace yarn
