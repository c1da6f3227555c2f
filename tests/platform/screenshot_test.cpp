// Tests of the PNG screenshots in both screen modes.
#include "platform/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/cga_font.h"
#include "platform/screen.h"

namespace yarn {
namespace {

// A decoded picture, three bytes a pixel, row after row from the top. Both sizes stay 0 unless the
// whole read succeeds.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  std::array<uint8_t, 3> At(int x, int y) const {
    // At width 320, pixel (319, 1) starts at byte (1 * 320 + 319) * 3 = 1917. Both coordinates
    // must lie inside the picture.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Image ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Image out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // The format is set after the header is read and before the size is taken, because
  // PNG_IMAGE_SIZE counts the bytes of the chosen format.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // A failure here leaves width and height at 0, so a test's size assertions stop it before it
  // asks for a pixel.
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  // One file per test and process, so parallel runs do not meet.
  std::string path =
      (std::filesystem::temp_directory_path() /
       (std::string("yarn_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
        std::to_string(::getpid()) + ".png"))
          .string();
  ~ScreenshotTest() override { std::remove(path.c_str()); }
};

TEST_F(ScreenshotTest, GraphicsModeShowsTheMemoryInItsColours) {
  Screen screen;
  screen.SetMode(40);
  screen.SetBackground(0x01);  // blue
  screen.SetPalette(0);
  // 0x1B is 00 01 10 11 in bits with the leftmost pixel in the top pair, so each colour of the
  // palette shows once.
  screen.Video()[0] = 0x1B;          // pixels 0, 1, 2, 3 on scan line 0
  // Odd scan lines start at byte 8192, four pixels to a byte. Byte 79 holds pixels 316 to 319, and
  // 0x03 sets just the last.
  screen.Video()[8192 + 79] = 0x03;  // the last pixel of scan line 1
  ASSERT_TRUE(WriteScreenshot(screen, path));
  const Image image = ReadPng(path);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(image.At(0, 0), (std::array<uint8_t, 3>{0x00, 0x00, 0xAA}));
  EXPECT_EQ(image.At(1, 0), (std::array<uint8_t, 3>{0x00, 0xAA, 0x00}));
  EXPECT_EQ(image.At(2, 0), (std::array<uint8_t, 3>{0xAA, 0x00, 0x00}));
  EXPECT_EQ(image.At(3, 0), (std::array<uint8_t, 3>{0xAA, 0x55, 0x00}));
  EXPECT_EQ(image.At(319, 1), (std::array<uint8_t, 3>{0xAA, 0x55, 0x00}));
  EXPECT_EQ(image.At(318, 1), (std::array<uint8_t, 3>{0x00, 0x00, 0xAA}));
}

TEST_F(ScreenshotTest, TextModeDrawsTheCharactersLightGreyOnBlack) {
  Screen screen;
  screen.SetMode(80);
  // Rows and columns count from 1, so this cell's top left pixel is (632, 8).
  screen.MoveTo(2, 80);
  screen.Put('#');
  ASSERT_TRUE(WriteScreenshot(screen, path));
  const Image image = ReadPng(path);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 200);
  const auto& glyph = kCgaFont['#'];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Bit 7 of a glyph row is its leftmost pixel.
      const bool set = (glyph[static_cast<size_t>(y)] >> (7 - x)) & 1;
      EXPECT_EQ(image.At(79 * 8 + x, 8 + y),
                (set ? std::array<uint8_t, 3>{0xAA, 0xAA, 0xAA} : std::array<uint8_t, 3>{0, 0, 0}));
    }
  EXPECT_FALSE(WriteScreenshot(screen, "/nonexistent-directory/shot.png"));
}

}  // namespace
}  // namespace yarn
