// The memo of picture decodes: a lookup by the bytes a decode read, a copy of
// the pieces it wrote.
#include "core/decode_memo.h"

#include <cstring>

namespace yarn {

bool DecodeMemo::Replay(std::span<const uint8_t> body, std::array<uint8_t, kVideoBytes>& video) {
  if (entries_ == nullptr) return false;
  for (Entry& entry : *entries_) {
    // Keep refuses a read longer than its body, so equal sizes also ensure that the comparison
    // below stays inside `body`.
    if (!entry.used || entry.bodySize != body.size()) continue;
    // Only the bytes the decode read must match; a difference after them cannot change the
    // picture.
    if (std::memcmp(entry.body.data(), body.data(), entry.read) != 0) continue;
    entry.lastUse = ++uses_;
    // The saved bytes are packed without gaps: pieces of 3 and 5 bytes start at 0 and 3, wherever
    // their offsets lie.
    const uint8_t* from = entry.bytes.data();
    for (int i = 0; i < entry.pieceCount; ++i) {
      const Piece& piece = entry.pieces[static_cast<size_t>(i)];
      std::memcpy(video.data() + piece.offset, from, piece.length);
      from += piece.length;
    }
    return true;
  }
  return false;
}

void DecodeMemo::Keep(std::span<const uint8_t> body, size_t read, const Recording& recording,
                      const std::array<uint8_t, kVideoBytes>& video) {
  if (!recording.Usable() || read > kMaxReadBytes || read > body.size()) return;
  if (entries_ == nullptr) entries_ = std::make_unique<std::array<Entry, kEntries>>();
  Entry* oldest = &(*entries_)[0];
  for (Entry& entry : *entries_) {
    // A free entry is taken before any used one is replaced.
    if (!entry.used) {
      oldest = &entry;
      break;
    }
    if (entry.lastUse < oldest->lastUse) oldest = &entry;
  }
  Entry& entry = *oldest;
  entry.used = true;
  entry.lastUse = ++uses_;
  entry.bodySize = body.size();
  entry.read = read;
  std::memcpy(entry.body.data(), body.data(), read);
  entry.pieceCount = recording.count_;
  uint8_t* to = entry.bytes.data();
  for (int i = 0; i < recording.count_; ++i) {
    const Piece& piece = recording.pieces_[static_cast<size_t>(i)];
    entry.pieces[static_cast<size_t>(i)] = piece;
    // These are the final bytes, so where pieces overlap both hold the same values. Usable() has
    // capped their total at kVideoBytes, the size of `entry.bytes`.
    std::memcpy(to, video.data() + piece.offset, piece.length);
    to += piece.length;
  }
}

}  // namespace yarn
