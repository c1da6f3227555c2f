#pragma once
// Picture files: a PAK file's body drawn into a 320x200 image as the
// interpreter draws it, and an image coded back into a body.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace yarnkit {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<yarn::Rgb> pixels;  // row by row
  yarn::Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The body of a picture file (after its 7-byte header); false with a reason
// when the file mark is wrong, the file is short or the body is too long.
bool PakBody(std::span<const uint8_t> file, std::vector<uint8_t>& body, std::string& error);
// A picture file around `body`.
std::vector<uint8_t> PakFile(std::span<const uint8_t> body);

// The 320x200 screen after the interpreter's decoder has drawn `body` on a
// cleared screen.
Image DrawBody(std::span<const uint8_t> body);

struct CodeOptions {
  int palette = -1;     // 0 or 1; -1: the palette that fits the image best
  int background = -1;  // the background setting (colour 0..15, +16 bright); -1: best fit
  bool rectGiven = false;
  int x = 0, y = 0, width = 0, height = 0;  // pixels; default the whole image
  bool doubling = false;
  // A room picture or an overlay: it must keep clear of the text window.
  bool abovePictureWindow = false;
};

// The lines of the screen above the text window, where room pictures and
// overlays are drawn.
inline constexpr int kPictureWindowLines = 160;

// Codes the rectangle of `image` as a picture body: every pixel mapped to the
// nearest of the four colours, the run-length code as short as it can be.
// With `warnings`, every loss is named there: an image cropped to the screen,
// pixels whose colour the picture's four cannot show, a room picture or an
// overlay that reaches into the text window.
bool CodeImage(const Image& image, const CodeOptions& options, std::vector<uint8_t>& body, std::string& error,
               std::vector<std::string>* warnings = nullptr);

// What a picture body's header says: its colours and its rectangle.
struct BodyInfo {
  int background = 0;
  int palette = 0;
  bool doubling = false;
  int x = 0, y = 0, width = 0, height = 0;
};
BodyInfo InfoOfBody(std::span<const uint8_t> body);
// A few lines describing a picture file's header and rectangle.
std::string DescribePicture(std::span<const uint8_t> body);
// The screen after every body has been drawn in turn on a cleared screen (a
// room picture, then its overlays).
Image DrawBodies(const std::vector<std::vector<uint8_t>>& bodies);

// The shortest run-length code of `data`: literal runs (control c < 128,
// c + 1 bytes) and repeat runs (control c >= 128, one byte c - 127 times).
std::vector<uint8_t> RunLengthCode(std::span<const uint8_t> data);

// The largest width or height of a PNG taken: far more than any picture
// needs, and small enough that its pixels fit in memory.
inline constexpr unsigned kLargestImageSide = 4096;

// A PNG file's bytes as an image; false with the reason (a malformed file,
// or a declared size beyond kLargestImageSide, refused before allocating).
bool DecodePng(std::span<const uint8_t> file, Image& image, std::string& error);
// `image` as the bytes of a PNG file.
bool EncodePng(const Image& image, std::string& file, std::string& error);
// The same through files read and written as the kit does (kit_files.h);
// false with "PATH: reason" in `error`.
bool ReadPng(const std::string& path, Image& image, std::string& error);
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace yarnkit
