#pragma once
// What the last few picture decodes wrote into the graphics memory, so that a
// body drawn again is copied into place instead of decoded. A decode (without
// pixel doubling) writes only bytes taken from its body, at places its header
// and runs decide: what it writes depends on the bytes of the body it read and
// on nothing the memory held before. So a body whose read part is the same,
// byte for byte, writes the same bytes at the same places, and the memo keeps
// for each decode the part of the body read, the pieces of memory written (in
// the order drawn) and their final bytes.
//
// The memo is no part of the turn's state (undo neither copies nor restores
// it): it only saves work. Its storage is taken at the first decode kept, so
// that a game in 80 columns never takes it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/video_layout.h"

namespace yarn {

class DecodeMemo {
 public:
  // A run of consecutive bytes written.
  struct Piece {
    uint16_t offset = 0;
    uint16_t length = 0;
  };
  static constexpr int kEntries = 8;
  static constexpr int kMaxPieces = 512;
  static constexpr size_t kMaxReadBytes = 10240;

  // The pieces of one decode as it draws; a decode that writes more pieces
  // than an entry holds, or more bytes than the memory has, is not kept.
  class Recording {
   public:
    void Add(int offset, int length) {
      if (length <= 0) return;
      if (offset < 0 || offset + length > kVideoBytes) {
        full_ = true;
        return;
      }
      if (count_ > 0) {
        Piece& last = pieces_[static_cast<size_t>(count_ - 1)];
        if (last.offset + last.length == offset) {
          last.length = static_cast<uint16_t>(last.length + length);
          bytes_ += static_cast<size_t>(length);
          full_ = full_ || bytes_ > kVideoBytes;
          return;
        }
      }
      if (count_ == kMaxPieces) {
        full_ = true;
        return;
      }
      pieces_[static_cast<size_t>(count_++)] = {static_cast<uint16_t>(offset), static_cast<uint16_t>(length)};
      bytes_ += static_cast<size_t>(length);
      full_ = full_ || bytes_ > kVideoBytes;
    }
    bool Usable() const { return !full_; }

   private:
    friend class DecodeMemo;
    std::array<Piece, kMaxPieces> pieces_{};
    int count_ = 0;
    size_t bytes_ = 0;
    bool full_ = false;
  };

  // Writes into `video` what the decode of `body` wrote when it was kept, and
  // says whether there was one.
  bool Replay(std::span<const uint8_t> body, std::array<uint8_t, kVideoBytes>& video);
  // Keeps the decode of `body`, which read its first `read` bytes and drew
  // `recording`; `video` holds what it left. Replaces the entry used longest ago.
  void Keep(std::span<const uint8_t> body, size_t read, const Recording& recording,
            const std::array<uint8_t, kVideoBytes>& video);

 private:
  struct Entry {
    bool used = false;
    uint64_t lastUse = 0;
    size_t bodySize = 0;
    size_t read = 0;
    std::array<uint8_t, kMaxReadBytes> body{};
    int pieceCount = 0;
    std::array<Piece, kMaxPieces> pieces{};
    std::array<uint8_t, kVideoBytes> bytes{};
  };
  std::unique_ptr<std::array<Entry, kEntries>> entries_;
  uint64_t uses_ = 0;
};

}  // namespace yarn
