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
      // 4:3: whole-number height, width stretched (266.67 per step, rounded).
      {1000, 640, 320, Aspect::Monitor, {100, 20, 800, 600}},
      {700, 640, 640, Aspect::Monitor, {83, 120, 533, 400}},
      {267, 200, 320, Aspect::Monitor, {0, 0, 267, 200}},
      // Too small for even one step: shrunk in the same shape.
      {320, 150, 320, Aspect::Square, {40, 0, 240, 150}},
      {500, 300, 640, Aspect::Square, {10, 0, 480, 300}},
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

}  // namespace
}  // namespace yarn::window
