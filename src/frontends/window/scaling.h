#pragma once
// Where the emulated screen goes in the window: scaled by whole numbers so
// that every emulated pixel is a block of the same size, centred, with black
// bars around it.
//
// Two ways of looking at it. Square: a pixel of the 320x200 graphics screen
// is square (the 80-column text screen has the same shape, its dots half as
// wide and so drawn 1x2). Monitor: the 4:3 picture of the old colour
// monitors, on which those pixels were 5:6. That shape exactly in whole
// numbers needs 1600x1200, so the height is scaled by a whole number and
// every column by the whole number that brings the width nearest to 4:3: all
// rows are drawn the same height and all columns the same width, as near the
// monitor's shape as whole pixels allow.
//
// A window too small for even the first whole number gets the screen shrunk
// to fit in the same shape, so that nothing is ever cut off.
#include <algorithm>

#include "platform/video_layout.h"

namespace yarn::window {

enum class Aspect { Square, Monitor };

struct ViewRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The emulated screen's width in pixels: kGraphicsWidth in the graphics mode,
// a cell a column for text.
constexpr int FrameWidth(bool graphics, int columns) {
  return graphics ? kGraphicsWidth : columns * kCellPixels;
}

constexpr ViewRect Centred(int outW, int outH, int w, int h) {
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// The largest rectangle of the shape shapeW:shapeH that fits.
constexpr ViewRect Shrunk(int outW, int outH, int shapeW, int shapeH) {
  if (outW * shapeH <= outH * shapeW) return Centred(outW, outH, outW, outW * shapeH / shapeW);
  return Centred(outW, outH, outH * shapeW / shapeH, outH);
}

// The whole number of pixels each column of a `frameWidth`-wide screen gets
// when its rows are drawn `rowScale` high: the one that brings the width
// nearest to 4:3, the narrower of two as near (at three times, 640 or 960
// for 800: the narrower changes the shape), at least one.
constexpr int MonitorColumnScale(int rowScale, int frameWidth) {
  const int ideal = kScreenHeight * rowScale * 4;  // the 4:3 width, times 3
  const int step = 3 * frameWidth;
  return std::max(1, (2 * ideal + step - 1) / (2 * step));
}

// The emulated screen's place in an output of `outW` x `outH` pixels.
constexpr ViewRect FitView(int outW, int outH, int frameWidth, Aspect aspect) {
  if (outW <= 0 || outH <= 0 || frameWidth <= 0) return {};
  if (aspect == Aspect::Square) {
    // Wider text dots are drawn taller, so that both modes keep the 8:5 shape.
    const int unitW = frameWidth;
    const int unitH = kScreenHeight * std::max(1, frameWidth / kGraphicsWidth);
    const int scale = std::min(outW / unitW, outH / unitH);
    if (scale < 1) return Shrunk(outW, outH, 8, 5);
    return Centred(outW, outH, unitW * scale, unitH * scale);
  }
  int scale = outH / kScreenHeight;
  while (scale > 0 && MonitorColumnScale(scale, frameWidth) * frameWidth > outW) --scale;
  if (scale < 1) return Shrunk(outW, outH, 4, 3);
  return Centred(outW, outH, MonitorColumnScale(scale, frameWidth) * frameWidth, kScreenHeight * scale);
}

}  // namespace yarn::window
