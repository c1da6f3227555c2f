// Pictures: the shortest run-length code, and images that come back pixel
// for pixel through png2pak and pak2png.
#include <gtest/gtest.h>

#include <algorithm>

#include "yarnkit/pak.h"
#include "yarnkit_fixtures.h"

namespace yarnkit::test {
namespace {

// Decodes independently of the kit, so that RunLengthCode is not checked against itself. A control
// byte below 128 is followed by that many plus one literal bytes; from 128 up, the next byte is
// repeated control - 127 times, so 0x83 0x55 gives four 0x55. The code must be complete, since
// reads are not checked against its end.
std::vector<uint8_t> Unpack(const std::vector<uint8_t>& code) {
  std::vector<uint8_t> data;
  for (size_t i = 0; i < code.size();) {
    const uint8_t c = code[i++];
    if (c < 128) {
      data.insert(data.end(), code.begin() + static_cast<long>(i),
                  code.begin() + static_cast<long>(i) + c + 1);
      i += c + 1u;
    } else {
      data.insert(data.end(), c - 127u, code[i++]);
    }
  }
  return data;
}

TEST(YarnkitPak, RunLengthCodeIsShortest) {
  struct Case {
    std::vector<uint8_t> data;
    std::vector<uint8_t> code;
  };
  // Both lengths pass the 128 bytes that one control byte can cover, so each needs a second one:
  // 130 sevens become a run of 128 (0xFF) and a run of 2 (0x81).
  std::vector<uint8_t> long130(130, 7), literal129;
  for (int i = 0; i < 129; ++i) literal129.push_back(static_cast<uint8_t>(i));
  // 128 literal bytes (control 127), then one more (control 0).
  std::vector<uint8_t> literalCode(131);
  literalCode[0] = 127;
  std::copy(literal129.begin(), literal129.begin() + 128, literalCode.begin() + 1);
  literalCode[129] = 0;
  literalCode[130] = 128;
  // The codes are compared byte for byte, which also fixes ties. For 1 2 2 3 one literal takes 5
  // bytes and splitting out the run takes 6. For 1 2 2 2 3 both ways take 6, and the single
  // literal is expected.
  const Case cases[] = {
      {{}, {}},
      {{0x55, 0x55, 0x55, 0x55}, {0x83, 0x55}},
      {{1, 2, 3}, {0x02, 1, 2, 3}},
      {{1, 2, 2, 3}, {0x03, 1, 2, 2, 3}},        // a run of two inside a literal costs nothing
      {{1, 2, 2, 2, 3}, {0x04, 1, 2, 2, 2, 3}},  // nor does a run of three
      {long130, {0xFF, 7, 0x81, 7}},
      {literal129, literalCode},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> code = RunLengthCode(c.data);
    EXPECT_EQ(Unpack(code), c.data);
    EXPECT_EQ(code, c.code);
  }
  // Short runs of three values, where neighbours can merge into longer ones. Only the round trip
  // is checked here, not the length.
  Random r(7);
  std::vector<uint8_t> data;
  for (int i = 0; i < 3000; ++i)
    data.insert(data.end(), static_cast<size_t>(r.Between(1, 5)), static_cast<uint8_t>(r.Below(3)));
  EXPECT_EQ(Unpack(RunLengthCode(data)), data);
}

// A screen in the four colours of one setting, with random pixels inside a
// rectangle; `pairs` makes every pixel as wide as two.
Image RandomPicture(int background, int palette, int x0, int y0, int w, int h, bool pairs, uint32_t seed) {
  // The rectangle must lie inside the 320x200 screen, because pixels are written without a bounds
  // check, and w must be even when pairs is set. With w and h zero the picture is plain background
  // whatever the seed.
  Random r(seed);
  Image image;
  image.width = 320;
  image.height = 200;
  image.pixels.assign(320 * 200,
                      yarn::ColourOf(static_cast<uint8_t>(background), static_cast<uint8_t>(palette), 0));
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; x += pairs ? 2 : 1) {
      const yarn::Rgb c =
          yarn::ColourOf(static_cast<uint8_t>(background), static_cast<uint8_t>(palette), r.Below(4));
      image.pixels[static_cast<size_t>(y * 320 + x)] = c;
      if (pairs) image.pixels[static_cast<size_t>(y * 320 + x + 1)] = c;
    }
  return image;
}

void ExpectSamePixels(const Image& a, const Image& b) {
  // The sizes must agree before the loop, which uses a's pixel count to index b. Differences are
  // counted so that a bad image gives one failure instead of thousands.
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int different = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) different += a.pixels[i] == b.pixels[i] ? 0 : 1;
  EXPECT_EQ(different, 0);
}

TEST(YarnkitPak, CodedImagesDrawBackPixelForPixel) {
  struct Case {
    int background, palette;
    CodeOptions options;
  };
  // Leaves palette and background unset, so CodeImage has to find them from the pixels; only the
  // fixed options further down state them.
  CodeOptions rect;
  rect.rectGiven = true;
  rect.x = 40, rect.y = 20, rect.width = 160, rect.height = 100;
  CodeOptions doubled = rect;
  doubled.doubling = true;
  CodeOptions fixed = rect;
  fixed.palette = 0, fixed.background = 16 + 1;
  const Case cases[] = {
      {0, 1, rect},       // black, cyan, magenta, light grey: chosen by fit
      {16 + 1, 0, rect},  // blue with the bright green, red, yellow
      {4, 0, doubled},
      {16 + 1, 0, fixed},
  };
  // Goes up as each picture is made, before the trace below prints it, so a trace of 2 means the
  // first case.
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const CodeOptions& o = c.options;
    const Image image =
        RandomPicture(c.background, c.palette, o.x, o.y, o.width, o.height, o.doubling, seed++);
    std::vector<uint8_t> body;
    std::string error;
    ASSERT_TRUE(CodeImage(image, o, body, error)) << error;
    EXPECT_EQ(body[8] | body[9] << 8, 10 * 80 + 10);  // start offset: line 20, column 40
    EXPECT_EQ(body[10] | body[11] << 8, 60 * 80);     // end offset: below line 120
    EXPECT_EQ(body[12] | body[13] << 8, 40);          // 160 pixels: 40 video bytes
    SCOPED_TRACE(seed);
    ExpectSamePixels(DrawBody(body), image);

    // What pak2png draws codes back to the same pixels, the whole screen.
    const Image drawn = DrawBody(body);
    // Default options give neither rectangle nor colours, so this code may differ from the first;
    // that is why the drawn pixels are compared and not the bytes.
    std::vector<uint8_t> again;
    ASSERT_TRUE(CodeImage(drawn, CodeOptions{}, again, error)) << error;
    ExpectSamePixels(DrawBody(again), drawn);
  }
}

TEST(YarnkitPak, MapsOtherColoursToTheNearest) {
  Image image;
  image.width = 8;
  image.height = 2;
  image.pixels.assign(16, yarn::Rgb{250, 250, 250});  // near white
  image.pixels[0] = {10, 0, 0};                       // near black
  // Palette and background are fixed so that the test sees only the mapping of single pixels, not
  // the choice of colours.
  CodeOptions o;
  o.palette = 1;
  o.background = 0;
  std::vector<uint8_t> body;
  std::string error;
  ASSERT_TRUE(CodeImage(image, o, body, error)) << error;
  const Image drawn = DrawBody(body);
  EXPECT_EQ(drawn.At(0, 0), (yarn::Rgb{0, 0, 0}));
  EXPECT_EQ(drawn.At(1, 0), yarn::ColourOf(0, 1, 3));  // light grey, the nearest to white
}

TEST(YarnkitPak, RefusesRectanglesTheMemoryCannotHold) {
  // A plain picture that can be coded, so the rectangle alone causes each refusal.
  const Image image = RandomPicture(0, 1, 0, 0, 0, 0, false, 1);
  struct Case {
    int x, y, w, h;
    bool doubling;
    const char* says;
  };
  // Each case breaks one rule only: 12 is a multiple of 4 but not of the 8 that doubling needs,
  // and 324 is a multiple of 4 but wider than the screen.
  const Case cases[] = {
      {2, 0, 8, 2, false, "left edge must be a multiple of 4"},
      {0, 1, 8, 2, false, "even line"},
      {0, 0, 8, 3, false, "even height"},
      {0, 0, 12, 2, true, "multiple of 8"},
      {0, 0, 324, 2, false, "does not lie inside"},
  };
  for (const Case& c : cases) {
    CodeOptions o;
    o.rectGiven = true;
    o.x = c.x, o.y = c.y, o.width = c.w, o.height = c.h, o.doubling = c.doubling;
    std::vector<uint8_t> body;
    std::string error;
    EXPECT_FALSE(CodeImage(image, o, body, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // Random pixels over the whole screen do not fit in a picture file.
  std::vector<uint8_t> body;
  std::string error;
  // Four pixels to a byte make 320 * 200 / 4 = 16000 bytes, and random pixels have too few runs to
  // bring that under the limit.
  EXPECT_FALSE(CodeImage(RandomPicture(0, 1, 0, 0, 320, 200, false, 2), CodeOptions{}, body, error));
  EXPECT_NE(error.find("more than 10002"), std::string::npos) << error;
}

TEST(YarnkitPak, FilesRoundTrip) {
  const std::vector<uint8_t> body = {24, 0, 1, 0, 0, 0, 0, 0, 0, 0, 80, 0, 1, 0, 0, 0, 0x83, 0x55};
  const std::vector<uint8_t> file = PakFile(body);
  EXPECT_EQ(file[0], 0xFD);
  // Bytes 5 and 6 hold the body's length, low byte first.
  EXPECT_EQ(file[5] | file[6] << 8, static_cast<int>(body.size()));
  std::vector<uint8_t> back;
  std::string error;
  ASSERT_TRUE(PakBody(file, back, error)) << error;
  EXPECT_EQ(back, body);
  // Cutting off the last byte leaves fewer bytes than the file promises; the next line has a wrong
  // first byte instead.
  EXPECT_FALSE(PakBody(std::vector<uint8_t>(file.begin(), file.end() - 1), back, error));
  EXPECT_FALSE(PakBody(std::vector<uint8_t>{0xFE, 0, 0, 0, 0, 0, 0}, back, error));

  const Image image = RandomPicture(16 + 1, 0, 0, 0, 320, 200, false, 3);
  const std::string path = testing::TempDir() + "yarnkit_round.png";
  ASSERT_TRUE(WritePng(path, image, error)) << error;
  Image read;
  ASSERT_TRUE(ReadPng(path, read, error)) << error;
  ExpectSamePixels(read, image);
}

// A PNG of a few bytes declaring any size.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
  // The checksums below are real, so a decoder that verifies them still gets as far as the
  // declared size.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // PNG stores its numbers with the high byte first.
  auto put32 = [&png](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
  };
  // The length counts the data only, while the checksum covers type and data. That is why start is
  // taken after the length is written.
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    put32(static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = start; i < png.size(); ++i) {
      crc ^= png[i];
      // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the CRC-32
      // polynomial is applied just for set bits, without a branch.
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(crc ^ 0xFFFFFFFFu);
  };
  std::vector<uint8_t> header;
  // Written by hand because put32 appends to png, while the header must be complete before chunk
  // can write its length.
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(v >> shift));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00});  // far too little data for any of these sizes
  chunk("IEND", {});
  return png;
}

TEST(YarnkitPak, AnAbsurdDeclaredSizeIsRefusedBeforeAnythingIsAllocated) {
  Image image;
  std::string error;
  // 100000 x 100000 RGB would be 30 GB; the refusal comes from the header alone.
  EXPECT_FALSE(DecodePng(PngDeclaring(100000, 100000), image, error));
  EXPECT_EQ(error, "the image declares 100000x100000 pixels; at most 4096 each way are taken");
  // Only the height is over, by one line, so each side has to be checked by itself.
  EXPECT_FALSE(DecodePng(PngDeclaring(320, 4097), image, error));
  EXPECT_NE(error.find("320x4097"), std::string::npos) << error;
  // A size that is taken gets as far as the missing pixel data.
  EXPECT_FALSE(DecodePng(PngDeclaring(320, 200), image, error));
  // The decoding still fails, but not with the size message, which shows that 320x200 passed that
  // check.
  EXPECT_EQ(error.find("declares"), std::string::npos) << error;
}

// An overlay coded from a picture of its room keeps the room's colours, and
// drawn over the room it leaves the room as it was around its rectangle.
TEST(YarnkitPak, AnOverlayKeepsTheScreensColours) {
  // Only the first element spells out std::pair; the type of the others is deduced from it.
  for (const auto& [background, palette] : {std::pair{16, 0}, {17, 0}, {16, 1}, {1, 1}}) {
    SCOPED_TRACE(std::to_string(background) + " " + std::to_string(palette));
    // A room in bands of its four colours, most of them not the background.
    Image room = RandomPicture(background, palette, 0, 0, 0, 0, false, 3);
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 320; ++x)
        room.pixels[static_cast<size_t>(y * 320 + x)] = yarn::ColourOf(
            static_cast<uint8_t>(background), static_cast<uint8_t>(palette), y < 30 ? 0 : (y / 20) % 3 + 1);
    // A little picture that uses only two of the colours, set in the room.
    for (int y = 40; y < 60; ++y)
      for (int x = 100; x < 140; ++x)
        room.pixels[static_cast<size_t>(y * 320 + x)] = yarn::ColourOf(
            static_cast<uint8_t>(background), static_cast<uint8_t>(palette), (x / 4) % 2 ? 3 : 1);
    // The rectangle holds just colours 1 and 3, in stripes four pixels wide, so it cannot settle
    // the background by itself. No colours are given here: CodeImage has to take them from the
    // rest of the room.
    CodeOptions o;
    o.rectGiven = true;
    o.x = 100, o.y = 40, o.width = 40, o.height = 20;
    std::vector<uint8_t> body;
    std::string error;
    ASSERT_TRUE(CodeImage(room, o, body, error)) << error;
    const BodyInfo info = InfoOfBody(body);
    EXPECT_EQ(info.background, background);
    EXPECT_EQ(info.palette, palette);
    EXPECT_EQ(info.x, 100);
    EXPECT_EQ(info.y, 40);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 20);
    std::vector<uint8_t> roomBody;
    CodeOptions whole;
    // The room's colours are stated, so this half of the test does not depend on the choice by
    // fit.
    whole.background = background, whole.palette = palette;
    // Pixels are stored line by line, so shortening the vector drops the lines from 160 on; height
    // has to change with it.
    Image top = room;
    top.height = 160;
    top.pixels.resize(320 * 160);
    ASSERT_TRUE(CodeImage(top, whole, roomBody, error)) << error;
    // The room comes first and the overlay is drawn over it. top still contains the little
    // picture, so the result must equal top both inside and around the rectangle.
    Image drawn = DrawBodies({roomBody, body});
    drawn.height = 160;
    drawn.pixels.resize(320 * 160);
    ExpectSamePixels(drawn, top);
  }
}

TEST(YarnkitPak, EveryLossIsAWarningAndTheWidthRuleIsExplained) {
  auto solid = [](int w, int h, yarn::Rgb c) {
    Image image;
    image.width = w, image.height = h;
    image.pixels.assign(static_cast<size_t>(w * h), c);
    return image;
  };
  const yarn::Rgb black{0, 0, 0};
  struct Case {
    Image image;
    CodeOptions options;
    const char* warning;  // empty: none
  };
  CodeOptions room;
  room.abovePictureWindow = true;
  CodeOptions doubled;
  doubled.doubling = true;
  Image gradient = solid(320, 160, black);
  for (int x = 0; x < 320; ++x)
    gradient.pixels[static_cast<size_t>(80 * 320 + x)] = {static_cast<uint8_t>(x / 2), 90, 20};
  // Columns 10 and 11 form one pair, black and white, so storing only the left pixel loses the
  // white one.
  Image pairs = solid(320, 160, black);
  pairs.pixels[static_cast<size_t>(5 * 320 + 11)] = {255, 255, 255};
  // The same 320x200 image warns with the room options and not without them, so the text window
  // matters only when abovePictureWindow is set.
  const Case cases[] = {
      {solid(400, 300, black), {}, "the 400x300 image is cropped to the screen's 320x200"},
      {gradient,
       {},
       "320 of 51200 pixels (of 161 colours) are drawn in the nearest of the picture's four colours"},
      {solid(320, 200, black), room, "the picture reaches line 199: lines 160 to 199 are the text window"},
      {solid(320, 200, black), {}, ""},
      {pairs, doubled, "1 pixel pairs differ: --double stores only the left pixel"},
      {solid(320, 160, black), room, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    std::vector<uint8_t> body;
    std::string error;
    std::vector<std::string> warnings;
    // A loss is no failure: CodeImage still succeeds and reports through the list.
    ASSERT_TRUE(CodeImage(c.image, c.options, body, error, &warnings)) << error;
    std::string all;
    for (const std::string& w : warnings) all += w + "\n";
    // An empty text needs its own check, because find("") succeeds in any string and would let
    // unexpected warnings pass.
    if (std::string(c.warning).empty())
      EXPECT_EQ(all, "");
    else
      EXPECT_NE(all.find(c.warning), std::string::npos) << all;
  }
  std::vector<uint8_t> body;
  std::string error;
  EXPECT_FALSE(CodeImage(solid(101, 20, black), {}, body, error));
  EXPECT_EQ(
      error,
      "the image is 101 pixels wide: a picture's width is a multiple of 4; crop or pad the image, or code a "
      "part of it with --rect X,Y,W,H");
  // 100 is a valid width, so the odd height is the only thing to refuse.
  EXPECT_FALSE(CodeImage(solid(100, 21, black), {}, body, error));
  EXPECT_NE(error.find("21 lines high"), std::string::npos) << error;
}

}  // namespace
}  // namespace yarnkit::test
