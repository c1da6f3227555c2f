// Tests of the picture decoder on small hand-made bodies.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "core/decode_memo.h"
#include "pictures/pictures.h"
#include "platform/screen.h"
#include "support/picture_bodies.h"

namespace yarn {
namespace {

using test::Body;
using test::BodyHeader;

// Changes cannot see a drawn byte of this value, so the cases that go through it must not draw
// 0xEE.
constexpr uint8_t kUntouched = 0xEE;

struct Placed {
  int offset;
  std::vector<uint8_t> bytes;
};

// The expected runs must be listed by rising offset, because they are compared in order with what
// Changes finds from offset 0 upwards.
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
    // Filled after the mode is set, so that nothing SetMode leaves in the memory can count as a
    // change.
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

// A control byte c below 128 is followed by c + 1 bytes to draw as they are; from 128 on, the one
// byte after it is drawn c - 127 times. So 0x02 takes three bytes, and 0x83, 0x55 draws 0x55 four
// times.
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
    // The cases share one screen, so what the previous case drew has to be covered first.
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
  // The values repeat only after 251 bytes, which fits neither the 80-byte lines nor the 100-byte
  // runs, so a line drawn in the wrong place shows up as a difference.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 251);
  std::vector<uint8_t> data;
  for (size_t i = 0; i < pixels.size(); i += 100) {
    // 99 announces 100 literal bytes. As a line holds 80, the runs cross line ends, and run 65
    // starts exactly where the odd half does, at pixel 6400.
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
  // Each half uses 6400 of its 8192 bytes; the rest of both halves must keep the fill.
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
  // In the last case a line covers offsets 0 to 199 and the next one starts at 80, so the 256
  // bytes drawn are 200 on the first line and 56 over offsets 80 to 135: 200 changed bytes. With
  // doubling at offset 16383 the second byte of the pair has no room, so neither is written.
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
  // The third byte is the background colour; there is no rectangle to draw into.
  DecodePicture(std::vector<uint8_t>{0, 0, 5}, screen);
  EXPECT_EQ(screen.Background(), 5);
  EXPECT_TRUE(Changes().empty());
}

// The decoder as the format reads, one video byte after another, each one
// bounds-checked: what the decoder must draw, however it goes about it.
void DecodeByteByByte(const std::vector<uint8_t>& body, std::array<uint8_t, kVideoBytes>& video) {
  // The header takes 16 bytes; this check also keeps the word reads below inside the body.
  if (body.size() < 16) return;
  auto word = [&](size_t at) { return static_cast<uint16_t>(body[at] | (body[at + 1] << 8)); };
  // The subtraction wraps in 16 bits: a length word of 3 gives 65531, so that the end of the body
  // stops the reading instead.
  const uint32_t limit = static_cast<uint16_t>(word(0) - 8);
  const bool doubling = word(6) != 0;
  const int start = word(8), end = word(10), width = word(12);
  // put moves on before it writes, so pos starts one before the first byte. A width of 0 makes
  // every put begin a new line: from start 0 with end 6400 the first bytes land at 80 and 161.
  int pos = start - 1, left = width;
  bool secondHalf = false;
  // Draws one data byte, or two video bytes when doubling, and returns false once drawing has to
  // stop for good.
  auto put = [&](uint8_t data) {
    ++pos;
    if (left <= 0) {
      // pos is already one past the finished line, so this lands 80 bytes after that line's start:
      // with start 5 and width 2, 7 becomes 85.
      pos += 80 - width;
      left = width;
      // The end is tested only where a new line begins, so a line is never cut at it. Which end
      // applies depends on the position and not on secondHalf, which matters for a rectangle that
      // starts beyond kOddHalf.
      if (pos >= (pos > kOddHalf ? end + kOddHalf : end)) {
        if (secondHalf) return false;
        secondHalf = true;
        // The jump is not tested against the end, so the odd half gets its first line whatever the
        // end is; the bounds checks below still apply.
        pos = start + kOddHalf;
      }
    }
    if (doubling) {
      // Both bytes are checked before either is written, so a pair is drawn whole or not at all.
      if (pos < 0 || pos + 1 >= kVideoBytes) return false;
      int wide = 0;
      // Each two-bit value is written twice, which is the value times 5 in four bits: 0x1B holds
      // 0, 1, 2, 3 and becomes 0x05AF.
      for (int p = 3; p >= 0; --p) wide = (wide << 4) | (((data >> (2 * p)) & 3) * 5);
      video[static_cast<size_t>(pos)] = static_cast<uint8_t>(wide >> 8);
      video[static_cast<size_t>(++pos)] = static_cast<uint8_t>(wide & 0xFF);
      // With an odd width, left passes 0: a width of 3 goes 3, 1, -1, so the line draws four
      // bytes, and the next one starts at 81 instead of 80.
      left -= 2;
    } else {
      if (pos < 0 || pos >= kVideoBytes) return false;
      video[static_cast<size_t>(pos)] = data;
      left -= 1;
    }
    return true;
  };
  for (size_t i = 16; i < body.size();) {
    const uint8_t c = body[i++];
    // Only control bytes are held to the limit; a run that has begun is drawn to its end. With
    // length word 28 the limit is 20, so a control byte at offset 19 still counts, while length
    // word 26 gives 18 and stops there.
    if (i > limit) break;
    bool drawing = true;
    if (c < 128) {
      // Literal bytes are drawn as far as the body goes, so 0x05 followed by just two bytes draws
      // two.
      for (int n = 0; n <= c && drawing; ++n) drawing = i < body.size() && put(body[i++]);
    } else {
      if (i >= body.size()) break;
      const uint8_t data = body[i++];
      for (int n = 0; n <= c - 128 && drawing; ++n) drawing = put(data);
    }
    if (!drawing) break;
  }
}

// Random bodies, well-formed and not (rectangles off either end of the
// memory, widths of none or wider than a line, doubling, runs that outlast
// the body or the length word), draw what the byte-by-byte reading draws.
TEST_F(DecoderTest, DrawsWhatAByteByByteReadingDraws) {
  // The fixed seed makes the same bodies on each run, so a failing round can be found again.
  std::mt19937 rng(77);
  // Picks evenly from the list, so a value given more than once comes up more often: {0, 0, 0, 1}
  // turns doubling on for about one body in four.
  auto pick = [&](std::initializer_list<int> values) {
    return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng));
  };
  for (int round = 0; round < 3000; ++round) {
    BodyHeader h;
    h.doubling = pick({0, 0, 0, 1}) == 1;
    // Many of these sit on an edge: 8191 and 8192 where the odd half begins, 16383 the last byte
    // of the memory, 65535 far beyond it.
    h.start = pick({0, 0, 3, 100, 6399, 8150, 8191, 8192, 16000, 16383, 65535});
    h.end = pick({0, 80, 6400, 6400, 8192, 16500, 65535});
    h.width = pick({0, 1, 7, 40, 80, 80, 81, 200, 65535});
    std::vector<uint8_t> data;
    for (int runs = std::uniform_int_distribution<int>(0, 60)(rng); runs > 0; --runs) {
      const int c = pick({0, 3, 7, 127, 128, 131, 135, 200, 255});
      data.push_back(static_cast<uint8_t>(c));
      const int bytes = c < 128 ? c + 1 : 1;
      for (int k = 0; k < bytes; ++k) data.push_back(static_cast<uint8_t>(rng()));
    }
    if (pick({0, 1, 2, 3}) == 0 && !data.empty()) data.resize(data.size() - 1);  // a run cut short
    // Small length words matter too: from 8 to 24 the limit is at most 16, so the first control
    // byte is already too late and nothing is drawn.
    if (pick({0, 1, 2, 3}) == 0) h.length = std::uniform_int_distribution<int>(0, 400)(rng);
    const std::vector<uint8_t> body = Body(h, data);
    std::array<uint8_t, kVideoBytes> expected;
    expected.fill(kUntouched);
    DecodeByteByByte(body, expected);
    screen.Video().fill(kUntouched);
    DecodePicture(body, screen);
    ASSERT_TRUE(screen.Video() == expected) << "round " << round << ": start " << h.start << " end " << h.end
                                            << " width " << h.width << " doubling " << h.doubling;
  }
}

// Through the memo of decodes: bodies of one size (as the picture buffer's
// are), drawn again at random onto memory holding other bytes, some of them
// changed in one byte, draw what the byte-by-byte reading draws, whether
// they were decoded anew or copied from the memo.
TEST_F(DecoderTest, TheMemoDrawsWhatADecodeDraws) {
  std::mt19937 rng(91);
  auto pick = [&](std::initializer_list<int> values) {
    return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng));
  };
  auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  constexpr size_t kSize = 1500;
  std::vector<std::vector<uint8_t>> bodies;
  for (int i = 0; i < 14; ++i) {
    BodyHeader h;
    h.doubling = pick({0, 0, 0, 0, 1}) == 1;
    h.start = pick({0, 3, 100, 6399, 8191, 16000});
    h.end = pick({80, 6400, 8192, 16500});
    h.width = pick({0, 1, 40, 80, 81, 200});
    if (pick({0, 1, 2}) == 0) h.length = number(0, 800);
    std::vector<uint8_t> data;
    for (int runs = number(0, 40); runs > 0; --runs) {
      const int c = pick({0, 7, 127, 128, 135, 255});
      data.push_back(static_cast<uint8_t>(c));
      for (int k = c < 128 ? c + 1 : 1; k > 0; --k) data.push_back(static_cast<uint8_t>(rng()));
    }
    std::vector<uint8_t> body = Body(h, data);
    while (body.size() < kSize) body.push_back(static_cast<uint8_t>(rng()));
    // The runs alone can exceed kSize, so this may cut one short. Where they are shorter, the
    // random filler reads as further runs unless the length word ends the data first.
    body.resize(kSize);
    bodies.push_back(body);
  }
  // One memo serves all the rounds, so with 14 bodies in 600 rounds the same body comes back many
  // times.
  DecodeMemo memo;
  for (int round = 0; round < 600; ++round) {
    // A copy, so that the changed byte below does not stay in bodies and the unchanged body can
    // come back later.
    std::vector<uint8_t> body = bodies[static_cast<size_t>(number(0, 13))];
    // The flipped bit may fall in the header, in the runs or in bytes that are never read. A memo
    // that took such a body for the earlier one would draw the old picture wherever the bit
    // matters.
    if (pick({0, 1, 2, 3}) == 0) body[static_cast<size_t>(number(0, kSize - 1))] ^= 0x40;
    // The same body meets different memory contents, so a copy from the memo must leave alone the
    // bytes that a decode would not draw.
    const auto fill = static_cast<uint8_t>(pick({0, kUntouched, 0x5A}));
    std::array<uint8_t, kVideoBytes> expected;
    expected.fill(fill);
    DecodeByteByByte(body, expected);
    screen.Video().fill(fill);
    DecodePicture(body, screen, &memo);
    ASSERT_TRUE(screen.Video() == expected) << "round " << round;
  }
}

}  // namespace
}  // namespace yarn
