// Picture files for yarnkit: a body drawn into an image, and an image coded
// into a body with the nearest colours of a palette.
#include "yarnkit/pak.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "pictures/pictures.h"
#include "platform/screen.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {

namespace {

using yarn::kGraphicsWidth;
using yarn::kLineBytes;
using yarn::kScreenHeight;
constexpr uint8_t kFileMark = yarn::kPictureFileMark;
constexpr int kFileHeader = static_cast<int>(yarn::kPictureFileHeaderBytes);
constexpr size_t kMaxBody = yarn::kMaxPictureBodyBytes;

// Stores a 16-bit word low byte first, so 0xB800 becomes 0x00 then 0xB8. Anything above 16 bits is
// dropped, and `out` must already reach to at + 1 because nothing is grown here.
void PutWord(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Squared distance, which orders colours the same way as the true distance and needs no root. It
// is 0 only for equal colours and at most 3 * 255 * 255 = 195075.
long Distance(yarn::Rgb a, yarn::Rgb b) {
  const long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// A background and palette setting together with the four colours it yields. The index into `rgb`
// is the two-bit pixel value that CodeImage stores, so the order of the entries must stay that of
// yarn::ColourOf.
struct Colours {
  int background = 0;  // the background setting
  int palette = 0;
  yarn::Rgb rgb[4];
};

Colours ColoursOf(int background, int palette) {
  Colours c;
  c.background = background;
  c.palette = palette;
  for (int v = 0; v < 4; ++v)
    c.rgb[v] = yarn::ColourOf(static_cast<uint8_t>(background), static_cast<uint8_t>(palette), v);
  return c;
}

// The pixel value 0..3 whose colour is closest. The strict comparison keeps the lower value on a
// tie, so when two of the four colours are equal the same value is picked each time.
int Nearest(const Colours& c, yarn::Rgb pixel, long* distance = nullptr) {
  int best = 0;
  long bestDistance = Distance(pixel, c.rgb[0]);
  for (int v = 1; v < 4; ++v) {
    const long d = Distance(pixel, c.rgb[v]);
    if (d < bestDistance) {
      best = v;
      bestDistance = d;
    }
  }
  if (distance != nullptr) *distance = bestDistance;
  return best;
}

// The background and palette whose four colours come nearest to the
// image's pixels: the rectangle's, and those around it too, since the
// settings a picture sets colour the whole screen; an overlay drawn from a
// picture of its room thus keeps the room's colours. Of settings that fit as
// well, the one whose background is the colour around the rectangle (on a
// cleared screen that is what surrounds it). A setting given on the command
// line is kept.
Colours ChooseColours(const Image& image, const CodeOptions& o, int x0, int y0, int w, int h) {
  // Pixels are counted by colour first, so each setting tried below measures a colour once and
  // multiplies by its count instead of visiting each pixel again.
  std::map<uint32_t, long> inside, outside;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const yarn::Rgb p = image.At(x, y);
      const bool in = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      ++(in ? inside : outside)[static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)];
    }
  auto rgbOf = [](uint32_t v) {
    return yarn::Rgb{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  };
  // This start value is replaced by the first setting tried, since bestError is still -1 then. It
  // would be returned only if a given palette or background lay outside the loops' ranges, which
  // CodeImage rules out before calling.
  Colours best = ColoursOf(o.background >= 0 ? o.background : 0, o.palette >= 0 ? o.palette : 1);
  long bestError = -1, bestAround = 0;
  for (int palette = 0; palette <= 1; ++palette) {
    if (o.palette >= 0 && palette != o.palette) continue;
    for (int background = 0; background < 256; ++background) {
      // A given background is tried alone and may be anything up to 255. Otherwise the 32 settings
      // 0..31 are tried, which with both palettes makes at most 64 candidates.
      if (o.background >= 0 ? background != o.background : background >= 32) continue;
      const Colours c = ColoursOf(background, palette);
      long error = 0;
      for (const auto& [rgb, count] : inside) {
        long d = 0;
        Nearest(c, rgbOf(rgb), &d);
        error += d * count;
      }
      long around = 0;
      for (const auto& [rgb, count] : outside) {
        long d = 0;
        Nearest(c, rgbOf(rgb), &d);
        error += d * count;
        around += Distance(rgbOf(rgb), c.rgb[0]) * count;
      }
      // Error over the whole image decides first and the fit of the surroundings to the background
      // only breaks ties. If both are equal the earlier candidate stays: palette 0 before 1, then
      // the lower background.
      if (bestError < 0 || error < bestError || (error == bestError && around < bestAround)) {
        best = c;
        bestError = error;
        bestAround = around;
      }
    }
  }
  return best;
}

}  // namespace

// The length comes from bytes 5 and 6 of the header, low byte first, and is checked against both
// the limit and the bytes present before anything is copied. Bytes after the body are ignored, and
// `body` is left as it was on failure.
bool PakBody(std::span<const uint8_t> file, std::vector<uint8_t>& body, std::string& error) {
  if (file.size() < static_cast<size_t>(kFileHeader) || file[0] != kFileMark) {
    error = "not a picture file (no file mark 0xFD)";
    return false;
  }
  const size_t n = static_cast<size_t>(file[5] | (file[6] << 8));
  if (n > kMaxBody) {
    error = "the body of " + std::to_string(n) + " bytes is longer than 10002";
    return false;
  }
  if (file.size() < kFileHeader + n) {
    error = "the file ends before its body of " + std::to_string(n) + " bytes";
    return false;
  }
  body.assign(file.begin() + kFileHeader, file.begin() + kFileHeader + static_cast<long>(n));
  return true;
}

// The inverse of PakBody: header bytes 3 and 4 stay zero and the length goes where PakBody reads
// it. The size is not checked here, so `body` must already be within kMaxBody, as one from
// CodeImage is.
std::vector<uint8_t> PakFile(std::span<const uint8_t> body) {
  std::vector<uint8_t> file(kFileHeader, 0);
  file[0] = kFileMark;
  PutWord(file, 1, 0xB800);  // the segment of the colour graphics memory; not read
  PutWord(file, 5, static_cast<int>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

Image DrawBody(std::span<const uint8_t> body) {
  return DrawBodies({std::vector<uint8_t>(body.begin(), body.end())});
}

// All bodies are decoded into one Screen, so a later one draws over what the earlier ones left.
// Pixels become colours only after the last body, so the whole image is shown in the colour
// settings the screen holds at the end.
Image DrawBodies(const std::vector<std::vector<uint8_t>>& bodies) {
  yarn::Screen screen;
  screen.SetMode(yarn::kGraphicsColumns);
  for (const std::vector<uint8_t>& body : bodies) yarn::DecodePicture(body, screen);
  Image image;
  image.width = kGraphicsWidth;
  image.height = kScreenHeight;
  image.pixels.resize(static_cast<size_t>(kGraphicsWidth * kScreenHeight));
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      image.pixels[static_cast<size_t>(y * kGraphicsWidth + x)] = yarn::ColourOf(screen, screen.Pixel(x, y));
  return image;
}

// Finds the shortest code by working from the end: the best code from i is a first run plus the
// already known best code after it. For A A B, cost[2] is 2 and cost[1] is 3. At 0, a literal run
// of three costs 1 + 3 = 4, and a repeat of two costs 2 + cost[2] = 4. The repeat is tried last
// and wins the tie, giving 129 A 0 B.
std::vector<uint8_t> RunLengthCode(std::span<const uint8_t> data) {
  const size_t n = data.size();
  // cost[i]: the fewest bytes that code data[i..n); choice[i]: the run taken
  // there, positive for a literal run, negative for a repeat run.
  std::vector<size_t> cost(n + 1, 0);
  std::vector<int> choice(n + 1, 0);
  // Downwards, because cost[i] needs the cost of each later position. cost[n] stays 0, as nothing
  // is left to code there.
  for (size_t i = n; i-- > 0;) {
    cost[i] = SIZE_MAX;
    for (size_t len = 1; len <= 128 && i + len <= n; ++len) {
      const size_t c = 1 + len + cost[i + len];
      if (c <= cost[i]) {  // of equally short codes, the one with the longer first run
        cost[i] = c;
        choice[i] = static_cast<int>(len);
      }
    }
    // Repeat runs start at two bytes, and the loop stops at the first byte that differs. Since
    // this loop comes second and accepts equal costs, a repeat run is preferred to a literal run
    // of the same total.
    for (size_t len = 2; len <= 128 && i + len <= n && data[i + len - 1] == data[i]; ++len) {
      const size_t c = 2 + cost[i + len];
      if (c <= cost[i]) {
        cost[i] = c;
        choice[i] = -static_cast<int>(len);
      }
    }
  }
  std::vector<uint8_t> out;
  out.reserve(cost[0]);
  // Follows the choices forwards from 0, jumping over each run. Each choice is at least one byte
  // long, so the walk ends exactly at n.
  for (size_t i = 0; i < n;) {
    const int c = choice[i];
    if (c > 0) {
      out.push_back(static_cast<uint8_t>(c - 1));
      out.insert(out.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i) + c);
      i += static_cast<size_t>(c);
    } else {
      // A repeat of 2..128 bytes gives a control of 129..255, while literal runs above use 0..127.
      out.push_back(static_cast<uint8_t>(128 + (-c - 1)));
      out.push_back(data[i]);
      i += static_cast<size_t>(-c);
    }
  }
  return out;
}

bool CodeImage(const Image& image, const CodeOptions& o, std::vector<uint8_t>& body, std::string& error,
               std::vector<std::string>* warnings) {
  // The rectangle's fields count only when rectGiven is set. Without it the top left part that
  // fits the screen is taken, so a 400x250 image is coded as 320x200 and the shape checks apply to
  // that size.
  const int x0 = o.rectGiven ? o.x : 0, y0 = o.rectGiven ? o.y : 0;
  const int w = o.rectGiven ? o.width : std::min(image.width, kGraphicsWidth);
  const int h = o.rectGiven ? o.height : std::min(image.height, kScreenHeight);
  auto warn = [&](const std::string& text) {
    if (warnings != nullptr) warnings->push_back(text);
  };
  const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
  // A stored byte holds four pixels. With doubling each of them covers two on the screen, so a
  // byte spans eight pixels and the width must divide by that.
  const int unit = o.doubling ? 8 : 4;
  // Without a rectangle the image itself must have a picture's shape.
  if (!o.rectGiven && w % unit != 0) {
    error = "the image is " + std::to_string(w) + " pixels wide" +
            (w != image.width ? " (as far as the screen shows it)" : "") +
            ": a picture's width is a multiple of " + std::to_string(unit) +
            (o.doubling ? " with --double" : "") +
            "; crop or pad the image, or code a part of it with --rect X,Y,W,H";
    return false;
  }
  if (!o.rectGiven && h % 2 != 0) {
    error =
        "the image is " + std::to_string(h) +
        " lines high: a picture's height is even; crop or pad the image, or code a part of it with --rect";
    return false;
  }
  if (!o.rectGiven && (image.width > kGraphicsWidth || image.height > kScreenHeight))
    warn("the " + size + " image is cropped to the screen's 320x200: only its top left " + std::to_string(w) +
         "x" + std::to_string(h) + " is coded");
  // Must come before ChooseColours and the loops below, because Image::At does not check its
  // coordinates. An empty image is also refused here.
  if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > image.width || y0 + h > image.height) {
    error = "the rectangle " + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(w) + "," +
            std::to_string(h) + " does not lie inside the " + std::to_string(image.width) + "x" +
            std::to_string(image.height) + " image";
    return false;
  }
  if (x0 + w > kGraphicsWidth || y0 + h > kScreenHeight) {
    error = "the rectangle does not fit on the 320x200 screen";
    return false;
  }
  // Four pixels make a video byte, and every line of the rectangle has its
  // partner in the other half of the memory.
  if (x0 % 4 != 0 || w % unit != 0) {
    error = "the rectangle's left edge must be a multiple of 4 and its width a multiple of " +
            std::to_string(unit);
    return false;
  }
  if (y0 % 2 != 0 || h % 2 != 0) {
    error = "the rectangle must start on an even line and have an even height";
    return false;
  }
  if (o.palette > 1 || o.background > 255) {
    error = "the palette is 0 or 1 and the background 0..255";
    return false;
  }
  const Colours colours = ChooseColours(image, o, x0, y0, w, h);
  if (o.abovePictureWindow && y0 + h > kPictureWindowLines)
    warn("the picture reaches line " + std::to_string(y0 + h - 1) + ": lines " +
         std::to_string(kPictureWindowLines) +
         " to 199 are the text window, which it would draw over (a room "
         "picture is 320x160)");
  {
    // Pixels the four colours cannot show exactly.
    long changed = 0, drawn = 0;
    // Used as a set: its size is the number of different colours among all the pixels looked at,
    // not only those that change.
    std::map<uint32_t, int> distinct;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; x += o.doubling ? 2 : 1) {
        const yarn::Rgb p = image.At(x, y);
        distinct[static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)] = 1;
        long d = 0;
        Nearest(colours, p, &d);
        ++drawn;
        if (d != 0) ++changed;
      }
    if (changed > 0)
      warn(std::to_string(changed) + " of " + std::to_string(drawn) + " pixels (of " +
           std::to_string(distinct.size()) +
           " colours) are drawn in the nearest of the picture's four colours "
           "(background " +
           std::to_string(colours.background) + ", palette " + std::to_string(colours.palette) + ")");
    if (o.doubling) {
      // Pairs are compared in the image's own colours, so a pair counts as differing even when
      // both pixels would map to the same one of the four.
      long lost = 0;
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x + 1 < x0 + w; x += 2)
          if (!(image.At(x, y) == image.At(x + 1, y))) ++lost;
      if (lost > 0)
        warn(std::to_string(lost) + " pixel pairs differ: --double stores only the left pixel of each pair");
    }
  }
  // The width in bytes as drawn on the screen. With doubling only half as many bytes are stored
  // per line, but the header still gets this full width, and InfoOfBody relies on that.
  const int widthBytes = w / 4;
  std::vector<uint8_t> data;
  // Even lines go first and odd lines after them, matching the two halves of the video memory.
  // Each half contributes h / 2 lines, which is why the height must be even.
  for (int half = 0; half < 2; ++half) {
    for (int y = y0 + half; y < y0 + h; y += 2) {
      for (int x = x0; x < x0 + w; x += o.doubling ? 8 : 4) {
        uint8_t byte = 0;
        for (int p = 0; p < 4; ++p) {
          const int px = x + (o.doubling ? 2 * p : p);
          // The leftmost pixel ends up in the top two bits: values 1, 2, 3, 0 give 1, 6, 27 and
          // finally 108.
          byte = static_cast<uint8_t>(byte << 2 | Nearest(colours, image.At(px, y)));
        }
        data.push_back(byte);
      }
    }
  }
  const std::vector<uint8_t> coded = RunLengthCode(data);
  body.assign(yarn::kPictureBodyHeaderBytes, 0);
  body.insert(body.end(), coded.begin(), coded.end());
  // Run-length coding cannot always save enough: a full screen is 16000 bytes before coding, while
  // doubling brings it down to 8000. `body` already holds the oversized picture at this point, so
  // callers must go by the return value.
  if (body.size() > kMaxBody) {
    error = "the coded picture takes " + std::to_string(body.size()) + " bytes, more than 10002";
    return false;
  }
  // Offset of the first byte within one half of the memory, where each line stands for two screen
  // lines. With 80 bytes a line, a rectangle at 16,40 that is 60 high starts at 20 * 80 + 4 =
  // 1604, and its end word is (20 + 30) * 80 = 4000.
  const int start = (y0 / 2) * kLineBytes + x0 / 4;
  PutWord(body, 0, static_cast<int>(body.size()) + kFileHeader);  // the data ends before L - 8
  body[2] = static_cast<uint8_t>(colours.background);
  body[4] = static_cast<uint8_t>(colours.palette);
  PutWord(body, 6, o.doubling ? 1 : 0);
  PutWord(body, 8, start);
  PutWord(body, 10, (y0 / 2 + h / 2) * kLineBytes);
  PutWord(body, 12, widthBytes);
  return true;
}

// Undoes the header arithmetic of CodeImage: from start 1604 and end 4000, at 80 bytes a line, it
// gets y 40, x 16 and height 100 - 40 = 60. The words are taken as they stand, without a check
// against the screen, and a body shorter than its header gives all zeros.
BodyInfo InfoOfBody(std::span<const uint8_t> body) {
  BodyInfo info;
  if (body.size() < yarn::kPictureBodyHeaderBytes) return info;
  auto word = [&](size_t at) { return body[at] | (body[at + 1] << 8); };
  info.background = body[2];
  info.palette = body[4];
  info.doubling = word(6) != 0;
  const int start = word(8), end = word(10);
  info.y = start / kLineBytes * 2;
  info.x = start % kLineBytes * 4;
  info.width = word(12) * 4;
  info.height = (end / kLineBytes) * 2 - info.y;
  return info;
}

std::string DescribePicture(std::span<const uint8_t> body) {
  const BodyInfo i = InfoOfBody(body);
  const Colours c = ColoursOf(i.background, i.palette);
  auto rgb = [](yarn::Rgb p) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
    return std::string(text);
  };
  // The length word also counts the file header, so for a body made by CodeImage it is larger than
  // the size printed beside it by kFileHeader.
  std::string out = "body " + std::to_string(body.size()) + " bytes (length word " +
                    std::to_string(body.size() >= 2 ? body[0] | (body[1] << 8) : 0) + ")\n";
  out += "background " + std::to_string(i.background) + ", palette " + std::to_string(i.palette) +
         ": colours " + rgb(c.rgb[0]) + " " + rgb(c.rgb[1]) + " " + rgb(c.rgb[2]) + " " + rgb(c.rgb[3]) +
         "\n";
  out += "rectangle " + std::to_string(i.x) + "," + std::to_string(i.y) + "," + std::to_string(i.width) +
         "," + std::to_string(i.height) + " (x, y, width, height)" +
         (i.doubling ? ", every second pixel stored and drawn twice as wide" : "") + "\n";
  if (i.y + i.height > kPictureWindowLines)
    out += "it reaches into the text window (lines " + std::to_string(kPictureWindowLines) +
           " on): a title or scene picture, not a room picture or overlay\n";
  return out;
}

// Uses libpng's simplified interface, which needs the structure zeroed and its version set before
// the first call. `image` is changed only once the pixels have been read, so a failure leaves it
// as it was.
bool DecodePng(std::span<const uint8_t> file, Image& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
    error = png.message;
    return false;
  }
  // The declared size is checked before anything of that size is allocated:
  // a few bytes can declare an image of gigabytes.
  if (png.width == 0 || png.height == 0 || png.width > kLargestImageSide || png.height > kLargestImageSide) {
    error = "the image declares " + std::to_string(png.width) + "x" + std::to_string(png.height) +
            " pixels; at most " + std::to_string(kLargestImageSide) + " each way are taken";
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  // At the largest size allowed this is 4096 * 4096 * 3 bytes, about 50 million. The buffer starts
  // zeroed, and as no background is passed below, libpng blends transparent pixels onto it, so
  // they come out on black.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  return true;
}

// `image.pixels` must hold width * height entries, since libpng reads that many from the packed
// copy made here.
bool EncodePng(const Image& image, std::string& file, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (const yarn::Rgb& p : image.pixels) {
    rgb.push_back(p.r);
    rgb.push_back(p.g);
    rgb.push_back(p.b);
  }
  png_alloc_size_t size = 0;
  // Asks only for the size: libpng does the encoding without storing it and puts the byte count in
  // `size`. The second call then writes into a buffer of that size.
  if (png_image_write_get_memory_size(png, size, 0, rgb.data(), 0, nullptr) == 0) {
    error = png.message;
    return false;
  }
  file.resize(size);
  if (png_image_write_to_memory(&png, file.data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
    error = png.message;
    return false;
  }
  // The write sets `size` to the bytes it really used, so the string is cut to that.
  file.resize(size);
  return true;
}

bool ReadPng(const std::string& path, Image& image, std::string& error) {
  std::string file;
  if (!ReadWholeFile(path, file, error)) return false;
  if (DecodePng(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), image, error))
    return true;
  // Only a decoding error gets the path put in front here; one from ReadWholeFile is passed on as
  // it came.
  error = path + ": " + error;
  return false;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  std::string file;
  // Encoding is finished before the file is touched, so an image that cannot be encoded leaves an
  // existing file at `path` alone.
  if (!EncodePng(image, file, error)) {
    error = path + ": " + error;
    return false;
  }
  return WriteWholeFile(path, file, error);
}

}  // namespace yarnkit
