#pragma once
// The picture buffer (the body of the last picture file loaded) and the
// picture cache of the special-function action.
#include <array>
#include <cstdint>
#include <string>

#include "util/stamped_array.h"

namespace yarn {

inline constexpr int kPictureBufferBytes = 10002;
inline constexpr int kPictureCacheWords = 6001;
inline constexpr int kPictureCacheStarts = 21;

struct PictureState {
  // Word 0 (bytes 0 and 1, little-endian) is the length word; 0 = no picture.
  // Copied only where changed (undo keeps a copy before every line).
  // Stamped in chunks: a picture loaded changes only the part its body fills.
  StampedArray<uint8_t, kPictureBufferBytes, 512> PictureBuffer;
  std::string PictureName;
  std::string LoadedPictureName;
  StampedArray<uint16_t, kPictureCacheWords> PictureCache;
  std::array<int16_t, kPictureCacheStarts> PictureCacheStart{};
  int PictureCacheFill = 0;
  int PictureCacheCount = 0;

  uint16_t BufferWord(int index) const {
    size_t i = static_cast<size_t>(index) * 2;
    const std::array<uint8_t, kPictureBufferBytes>& buffer = PictureBuffer;
    if (i + 1 >= buffer.size()) return 0;
    return static_cast<uint16_t>(buffer[i] | (buffer[i + 1] << 8));
  }
  void SetBufferWord(int index, uint16_t value) {
    size_t i = static_cast<size_t>(index) * 2;
    if (i + 1 >= PictureBuffer.size()) return;
    std::array<uint8_t, kPictureBufferBytes>& buffer = PictureBuffer.Change(i, 2);
    buffer[i] = static_cast<uint8_t>(value & 0xFF);
    buffer[i + 1] = static_cast<uint8_t>(value >> 8);
  }
};

}  // namespace yarn
