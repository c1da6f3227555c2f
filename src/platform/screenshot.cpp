// Screenshots as PNG files: in graphics mode the 320x200 colour-graphics
// memory in its colours; in 80 columns the text grid drawn with the 8x8
// character set, light grey on black, 640x200. libpng is linked in (into the
// headless yarnspin statically, its write path only, so that nothing is
// looked for at run time and a run without a screenshot never touches it).
#include "platform/screenshot.h"

#include <png.h>

#include <string>
#include <vector>

#include "platform/cga_font.h"
#include "platform/file_io.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace yarn {
namespace {

void PutPixel(std::vector<uint8_t>& rgb, int width, int x, int y, Rgb c) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  rgb[at] = c.r;
  rgb[at + 1] = c.g;
  rgb[at + 2] = c.b;
}

void RenderGraphics(const Screen& screen, std::vector<uint8_t>& rgb) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      PutPixel(rgb, kGraphicsWidth, x, y, ColourOf(screen, screen.Pixel(x, y)));
}

void RenderText(const Screen& screen, std::vector<uint8_t>& rgb) {
  const Rgb ink = kCgaColours[kTextForeground];
  const Rgb paper = kCgaColours[kTextBackground];
  const int columns = screen.Columns();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= columns && column * 8 <= kTextWidth; ++column) {
      const auto& glyph = kCgaFont[static_cast<unsigned char>(screen.At(row, column))];
      for (int y = 0; y < 8; ++y) {
        const int py = (row - 1) * 8 + y;
        for (int x = 0; x < 8; ++x) {
          const bool set = (glyph[static_cast<size_t>(y)] >> (7 - x)) & 1;
          PutPixel(rgb, kTextWidth, (column - 1) * 8 + x, py, set ? ink : paper);
        }
      }
    }
  }
}

// Coded in memory and written beside the target, so that a failure leaves
// no partial file and any old one as it was.
bool Encode(const std::string& path, int width, const std::vector<uint8_t>& rgb, std::string& problem) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = kScreenHeight;
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  std::string file;
  if (png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0) {
    file.resize(size);
    if (png_image_write_to_memory(&png, file.data(), &size, 0, rgb.data(), 0, nullptr) != 0) {
      file.resize(size);
      return ReplaceFile(path, file, problem);
    }
  }
  problem = std::string("libpng could not code it: ") + png.message;
  return false;
}

}  // namespace

bool WriteScreenshot(const Screen& screen, const std::string& path, std::string& problem) {
  const int width = screen.Graphics() ? kGraphicsWidth : kTextWidth;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * kScreenHeight * 3, 0);
  if (screen.Graphics())
    RenderGraphics(screen, rgb);
  else
    RenderText(screen, rgb);
  return Encode(path, width, rgb, problem);
}

bool WriteScreenshot(const Screen& screen, const std::string& path) {
  std::string problem;
  return WriteScreenshot(screen, path, problem);
}

}  // namespace yarn
