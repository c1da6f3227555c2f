// Tests of the picture decoder on small hand-made bodies.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "pictures/pictures.h"
#include "platform/screen.h"
#include "support/picture_bodies.h"

namespace yarn {
namespace {

using test::Body;
using test::BodyHeader;

constexpr uint8_t kUntouched = 0xEE;

struct Placed {
  int offset;
  std::vector<uint8_t> bytes;
};

struct DecodeCase {
  const char* name;
  BodyHeader header;
  std::vector<uint8_t> data;
  std::vector<Placed> expected;  // every other byte stays untouched
};

class DecoderTest : public ::testing::Test {
 protected:
  DecoderTest() {
    screen.SetMode(40);
    screen.Video().fill(kUntouched);
  }
  // The video bytes that changed, as offset -> value.
  std::vector<std::pair<int, uint8_t>> Changes() const {
    std::vector<std::pair<int, uint8_t>> out;
    for (int i = 0; i < kVideoBytes; ++i)
      if (screen.Video()[static_cast<size_t>(i)] != kUntouched)
        out.emplace_back(i, screen.Video()[static_cast<size_t>(i)]);
    return out;
  }
  Screen screen;
};

TEST_F(DecoderTest, DrawsRunsIntoTheRectangle) {
  const std::vector<DecodeCase> cases = {
      {"repeat run", {.start = 100, .width = 80}, {0x83, 0x55}, {{100, {0x55, 0x55, 0x55, 0x55}}}},
      {"literal run", {.start = 100, .width = 80}, {0x02, 1, 2, 3}, {{100, {1, 2, 3}}}},
      {"mixed runs", {.start = 0, .width = 80}, {0x00, 9, 0x81, 7, 0x01, 4, 5}, {{0, {9, 7, 7, 4, 5}}}},
      {"doubling",
       {.doubling = true, .start = 0, .width = 40},
       {0x01, 0x1B, 0xFF},
       {{0, {0x05, 0xAF, 0xFF, 0xFF}}}},
      {"lines of the even half, then the odd half",
       {.start = 5, .end = 165, .width = 2},
       {0x07, 1, 2, 3, 4, 5, 6, 7, 8},
       {{5, {1, 2}}, {85, {3, 4}}, {8197, {5, 6}}, {8277, {7, 8}}}},
      {"data beyond the last line of the odd half",
       {.start = 0, .end = 80, .width = 2},
       {0x84, 3},
       {{0, {3, 3}}, {8192, {3, 3}}}},
      {"a short length word ends the data early",
       {.start = 0, .width = 80, .length = 16 + 2 + 8},
       {0x01, 1, 2, 0x01, 3, 4},
       {{0, {1, 2}}}},
      {"a length word from the control byte on: its run is drawn",
       {.start = 0, .width = 80, .length = 16 + 4 + 8},
       {0x01, 1, 2, 0x01, 3, 4},
       {{0, {1, 2, 3, 4}}}},
      {"doubling with an odd width starts each line one byte further right",
       {.doubling = true, .start = 0, .end = 240, .width = 3},
       {0x03, 0xFF, 0xFF, 0xFF, 0xFF},
       {{0, {0xFF, 0xFF, 0xFF, 0xFF}}, {81, {0xFF, 0xFF, 0xFF, 0xFF}}}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    screen.Video().fill(kUntouched);
    DecodePicture(Body(c.header, c.data), screen);
    std::vector<std::pair<int, uint8_t>> expected;
    for (const Placed& p : c.expected)
      for (size_t i = 0; i < p.bytes.size(); ++i)
        expected.emplace_back(p.offset + static_cast<int>(i), p.bytes[i]);
    EXPECT_EQ(Changes(), expected);
  }
}

TEST_F(DecoderTest, SetsTheColoursFromTheBody) {
  DecodePicture(Body({.background = 0x11, .palette = 0}, {0x80, 1}), screen);
  EXPECT_EQ(screen.Background(), 0x11);
  EXPECT_EQ(screen.Palette(), 0);
}

// 12,800 data bytes over the whole picture area: the first 6,400 fill the
// even lines, the rest the odd lines, and nothing below the area changes.
std::vector<uint8_t> FullAreaBody(std::vector<uint8_t>& pixels) {
  pixels.resize(12800);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 251);
  std::vector<uint8_t> data;
  for (size_t i = 0; i < pixels.size(); i += 100) {
    data.push_back(99);
    data.insert(data.end(), pixels.begin() + static_cast<long>(i),
                pixels.begin() + static_cast<long>(i) + 100);
  }
  return Body({.start = 0, .end = 6400, .width = 80}, data);
}

TEST_F(DecoderTest, FullAreaBodyFillsBothHalves) {
  std::vector<uint8_t> pixels;
  DecodePicture(FullAreaBody(pixels), screen);
  const auto& video = screen.Video();
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 6400, video.begin()));
  EXPECT_TRUE(std::equal(pixels.begin() + 6400, pixels.end(), video.begin() + 8192));
  EXPECT_TRUE(
      std::all_of(video.begin() + 6400, video.begin() + 8192, [](uint8_t b) { return b == kUntouched; }));
  EXPECT_TRUE(
      std::all_of(video.begin() + 8192 + 6400, video.end(), [](uint8_t b) { return b == kUntouched; }));
}

// Malformed bodies never write outside the memory nor read outside the body
// (the sanitizer build checks the reads); drawing stops at the first byte
// that would.
TEST_F(DecoderTest, MalformedBodiesStayInBounds) {
  struct Malformed {
    const char* name;
    BodyHeader header;
    std::vector<uint8_t> data;
    size_t changed;  // bytes drawn before the decoder stops
  };
  const std::vector<Malformed> cases = {
      {"length word 1..7: the data ends with the body", {.width = 80, .length = 3}, {0x81, 1, 0x00, 2}, 3},
      {"literal run past the end of the body", {.width = 80}, {0x05, 1, 2}, 2},
      {"repeat run with no byte to repeat", {.width = 80}, {0x80, 1, 0x85}, 1},
      {"rectangle running off the end of memory", {.start = 16382, .end = 16500, .width = 80}, {0x83, 1}, 2},
      {"doubling at the last byte of memory",
       {.doubling = true, .start = 16383, .end = 16500, .width = 80},
       {0x80, 1},
       0},
      {"a width wider than a line draws over the next lines",
       {.start = 0, .end = 6400, .width = 200},
       {0xFF, 1, 0xFF, 1},
       200},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    screen.Video().fill(kUntouched);
    const std::vector<uint8_t> body = Body(c.header, c.data);
    DecodePicture(body, screen);
    EXPECT_EQ(Changes().size(), c.changed);
  }
  // A body too short to hold its header only sets what it has.
  screen.Video().fill(kUntouched);
  DecodePicture(std::vector<uint8_t>{0, 0, 5}, screen);
  EXPECT_EQ(screen.Background(), 5);
  EXPECT_TRUE(Changes().empty());
}

}  // namespace
}  // namespace yarn
