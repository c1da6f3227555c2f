// png2pak on any PNG bytes: the image is decoded within its size limit or
// refused with a reason, and coding it gives a picture file whose body reads
// back and draws.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "yarnkit/pak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yarnkit::Image image;
  std::string error;
  if (!yarnkit::DecodePng(std::span(data, size), image, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (image.width < 1 || image.height < 1 || image.width > static_cast<int>(yarnkit::kLargestImageSide) ||
      image.height > static_cast<int>(yarnkit::kLargestImageSide) ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    std::abort();
  // Coding into the screen's memory, as png2pak does with its default options
  // and with doubled pixels.
  for (bool doubling : {false, true}) {
    yarnkit::CodeOptions options;
    options.doubling = doubling;
    std::vector<uint8_t> body;
    if (!yarnkit::CodeImage(image, options, body, error)) continue;
    const std::vector<uint8_t> file = yarnkit::PakFile(body);
    std::vector<uint8_t> back;
    if (!yarnkit::PakBody(file, back, error) || back != body) {
      std::fprintf(stderr, "a coded picture does not read back: %s\n", error.c_str());
      std::abort();
    }
    const yarnkit::Image drawn = yarnkit::DrawBody(body);
    if (drawn.width != 320 || drawn.height != 200) std::abort();
  }
  return 0;
}
