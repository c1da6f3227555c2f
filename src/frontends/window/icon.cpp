// Decodes the built-in icon image and hands it to SDL.
#include "frontends/window/icon.h"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace yarn::window {

// Generated at build time from data/icons/yarnspin.png.
extern const uint8_t kIconPng[];
extern const size_t kIconPngSize;

void SetWindowIcon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kIconPng, kIconPngSize)) return;
  // Must be set before PNG_IMAGE_SIZE, which reckons from it. Whatever form the image is stored
  // in, libpng then delivers four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
  // The surface borrows `pixels` without copying, so the vector has to live until the surface is
  // freed. SDL keeps its own copy for the window.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
      static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace yarn::window
