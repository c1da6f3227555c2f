// A stamped array skips only copies that would change nothing: whatever the
// order of changes, copies and copies back (as undo makes them), every
// assignment leaves the values of its source.
#include "util/stamped_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace yarn {
namespace {

using Array = StampedArray<int, 8>;

// A live array, a ring of copies of it taken now and then, copies put back
// into it, and a second array of its own: random steps, checked against
// plain arrays that are always copied. Changes are of one element, or of a
// range through Change (which stamps only the chunks it covers).
template <typename A>
void CheckRandomSteps(unsigned seed) {
  std::mt19937 rng(seed);
  A live, other;
  std::array<int, 8> liveWant{}, otherWant{};
  std::vector<A> ring(4);
  std::vector<std::array<int, 8>> ringWant(4);
  for (int step = 0; step < 20000; ++step) {
    const size_t slot = rng() % ring.size();
    const size_t at = rng() % 8;
    const size_t count = std::min<size_t>(rng() % 4, 8 - at);
    const int value = static_cast<int>(rng() % 3);
    switch (rng() % 8) {
      case 0:
        live[at] = value;
        liveWant[at] = value;
        break;
      case 1:
        other[at] = value;
        otherWant[at] = value;
        break;
      case 2:  // undo's capture
        ring[slot] = live;
        ringWant[slot] = liveWant;
        break;
      case 3:  // undo's restore
        live = ring[slot];
        liveWant = ringWant[slot];
        break;
      case 4:  // an array of another origin
        live = other;
        liveWant = otherWant;
        break;
      case 5:
        other = ring[slot];
        otherWant = ringWant[slot];
        break;
      case 6: {  // a range written as the screen writes a text row
        std::array<int, 8>& values = live.Change(at, count);
        for (size_t i = at; i < at + count; ++i) values[i] = liveWant[i] = value;
        break;
      }
      case 7: {
        std::array<int, 8>& values = other.Change(at, count);
        for (size_t i = at; i < at + count; ++i) values[i] = otherWant[i] = value;
        break;
      }
    }
    ASSERT_EQ(live.Values(), liveWant) << "step " << step;
    ASSERT_EQ(other.Values(), otherWant) << "step " << step;
    ASSERT_EQ(ring[slot].Values(), ringWant[slot]) << "step " << step;
  }
}

TEST(StampedArray, EveryAssignmentLeavesTheSourcesValues) {
  CheckRandomSteps<Array>(5);
  // Stamped in chunks, the last one short.
  CheckRandomSteps<StampedArray<int, 8, 3>>(6);
  CheckRandomSteps<StampedArray<int, 8, 1>>(7);
}

// Undo's own order: keep a copy, change, keep another, put the first back,
// change otherwise, keep again into the second slot: the second slot must
// take the new values, not keep the ones from before the first was put back.
TEST(StampedArray, AChangeAfterPuttingBackACopyIsNotTakenForAnEarlierOne) {
  Array live;
  Array first, second;
  live[0] = 1;
  first = live;
  live[1] = 2;
  second = live;
  live = first;
  live[2] = 3;
  second = live;
  EXPECT_EQ(second[1], 0);
  EXPECT_EQ(second[2], 3);
}

TEST(StampedArray, ANonConstAccessCountsAsAChange) {
  Array live;
  Array copy = live;
  std::array<int, 8>& values = live.Values();  // as the decoder takes the memory
  values[3] = 7;
  copy = live;
  EXPECT_EQ(copy[3], 7);
  live.fill(2);
  copy = live;
  EXPECT_EQ(copy[0], 2);
}

}  // namespace
}  // namespace yarn
