// Tests of the window's whole-number scaling in both picture shapes.
#include <gtest/gtest.h>

#include "frontends/window/scaling.h"

namespace yarn::window {
namespace {

struct FitCase {
  int outW;
  int outH;
  int frameWidth;
  Aspect aspect;
  ViewRect expected;
};

TEST(WindowScaling, WholeNumbersCentredOrShrunkToFit) {
  const FitCase cases[] = {
      // Square pixels: the largest whole number that fits both ways, centred.
      {960, 600, 320, Aspect::Square, {0, 0, 960, 600}},
      {1000, 640, 320, Aspect::Square, {20, 20, 960, 600}},
      {640, 1000, 320, Aspect::Square, {0, 300, 640, 400}},
      // The 80-column dots are half as wide, so drawn twice as tall.
      {1280, 800, 640, Aspect::Square, {0, 0, 1280, 800}},
      {960, 600, 640, Aspect::Square, {160, 100, 640, 400}},
      // 4:3: whole-number rows, and columns of the whole width that comes
      // nearest to 4:3 (exact at six times; of 2.5 the narrower, 2).
      {1600, 1200, 320, Aspect::Monitor, {0, 0, 1600, 1200}},
      {1000, 640, 320, Aspect::Monitor, {180, 20, 640, 600}},
      {1920, 1080, 320, Aspect::Monitor, {320, 40, 1280, 1000}},
      {1000, 800, 320, Aspect::Monitor, {20, 0, 960, 800}},
      {700, 450, 320, Aspect::Monitor, {30, 25, 640, 400}},
      // A width too small for the nearest shape takes a smaller height.
      {900, 800, 320, Aspect::Monitor, {130, 100, 640, 600}},
      {700, 640, 640, Aspect::Monitor, {30, 20, 640, 600}},
      {1280, 1000, 640, Aspect::Monitor, {0, 0, 1280, 1000}},
      // Too small for even one step: shrunk in the same shape.
      {320, 150, 320, Aspect::Square, {40, 0, 240, 150}},
      {500, 300, 640, Aspect::Square, {10, 0, 480, 300}},
      {267, 200, 320, Aspect::Monitor, {0, 0, 266, 200}},
      {250, 200, 320, Aspect::Monitor, {0, 6, 250, 187}},
      {0, 200, 320, Aspect::Square, {}},
  };
  for (const FitCase& c : cases) {
    const ViewRect got = FitView(c.outW, c.outH, c.frameWidth, c.aspect);
    EXPECT_EQ(got, c.expected) << c.outW << "x" << c.outH << " frame " << c.frameWidth << " aspect "
                               << static_cast<int>(c.aspect) << ": got " << got.x << "," << got.y << " "
                               << got.w << "x" << got.h;
  }
}

// Wherever the screen is not shrunk, every row and every column of it is
// drawn the same whole number of pixels, in both shapes and both widths.
TEST(WindowScaling, EveryRowAndColumnIsTheSameWholeSize) {
  for (const Aspect aspect : {Aspect::Square, Aspect::Monitor})
    for (const int frameWidth : {kGraphicsWidth, kTextWidth})
      for (int outW = 320; outW <= 2600; outW += 37)
        for (int outH = 200; outH <= 1700; outH += 29) {
          const ViewRect view = FitView(outW, outH, frameWidth, aspect);
          if (view.w < frameWidth) continue;
          EXPECT_EQ(view.w % frameWidth, 0) << outW << "x" << outH << " frame " << frameWidth;
          EXPECT_EQ(view.h % kScreenHeight, 0) << outW << "x" << outH << " frame " << frameWidth;
          EXPECT_LE(view.w, outW);
          EXPECT_LE(view.h, outH);
        }
}

}  // namespace
}  // namespace yarn::window
