#pragma once
// The picture area of the 40-column graphics screen (scan lines 0 to 159, the
// space of text rows 1 to 20) as the terminal front-end needs it: whether it
// shows anything but its own text, and its pixels in colour.
#include <array>
#include <cstdint>

#include "platform/video_layout.h"
#include "text/output.h"

namespace yarn {

class Screen;

inline constexpr int kPictureWidth = kGraphicsWidth;
inline constexpr int kPictureHeight = (kWindowTop - 1) * kCellPixels;
inline constexpr int kPictureAreaBytes = kPictureHeight * kLineBytes;

// A copy of what decides how the picture area looks, to tell when it changed.
struct PictureAreaSnapshot {
  std::array<uint8_t, kPictureAreaBytes> bytes{};
  uint8_t background = 0;
  uint8_t palette = 0;
  bool Update(const Screen& screen);  // true when it differed
};

// True when the graphics memory of rows 1 to 20 holds more than the text
// cells of those rows draw (a picture, or part of one). When it holds only
// text (blank rows included), the rows are better shown as text.
bool PictureAreaHoldsPicture(const Screen& screen);

// The picture area as RGBA, 320x160, four bytes a pixel, rows top first.
using PictureRgba = std::array<uint8_t, kPictureWidth * kPictureHeight * 4>;
void PictureAreaPixels(const Screen& screen, PictureRgba& rgba);

}  // namespace yarn
