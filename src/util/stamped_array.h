#pragma once
// A fixed array that knows when a copy of it is already equal: every change
// gives it a new stamp, and assigning a copy with the same stamp of the same
// array writes nothing. Undo copies the whole state before every line; the
// graphics memory and the picture buffer and cache (40 KB together) mostly
// stay as they were, and are then not copied again.
//
// The array is stamped in chunks of `Chunk` elements (by default one chunk,
// the whole array): a change through Change(first, count) stamps only the
// chunks it covers, and an assignment copies only the chunks whose stamps
// differ, so that text drawn into a few rows of the graphics memory copies
// those rows and not the whole memory.
//
// A stamp is the array it was given out by (its address) and that array's
// count of changes, which copying never lowers, so two chunks with the same
// stamp hold the same values; a chunk never changed (nor assigned a changed
// one) holds its first values. Any other non-const access counts as a change
// of every chunk.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace yarn {

template <typename T, size_t N, size_t Chunk = N>
class StampedArray {
  static_assert(Chunk > 0 && Chunk <= N);
  static constexpr size_t kChunks = (N + Chunk - 1) / Chunk;

 public:
  StampedArray() = default;
  StampedArray(const StampedArray&) = default;
  StampedArray& operator=(const StampedArray& other) {
    if (this == &other) return *this;
    counter_ = std::max(counter_, other.counter_);
    // The stamp of the last change stands for all of the chunks' stamps: it
    // was given out once, and every copy takes all of them with it.
    if (last_.origin == other.last_.origin && last_.count == other.last_.count) return *this;
    last_ = other.last_;
    for (size_t c = 0; c < kChunks; ++c) {
      const Stamp& theirs = other.stamps_[c];
      Stamp& ours = stamps_[c];
      if (ours.origin != theirs.origin || ours.count != theirs.count) {
        const size_t first = c * Chunk;
        const size_t count = std::min(Chunk, N - first);
        std::copy_n(other.values_.begin() + static_cast<std::ptrdiff_t>(first), count,
                    values_.begin() + static_cast<std::ptrdiff_t>(first));
        ours = theirs;
      }
    }
    return *this;
  }

  // Reading.
  const std::array<T, N>& Values() const { return values_; }
  operator const std::array<T, N>&() const { return values_; }
  const T& operator[](size_t i) const { return values_[i]; }
  const T* data() const { return values_.data(); }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }
  static constexpr size_t size() { return N; }
  bool operator==(const StampedArray& other) const { return values_ == other.values_; }

  // Writing: each of these counts as a change of every chunk.
  std::array<T, N>& Values() {
    Changed(0, N);
    return values_;
  }
  operator std::array<T, N>&() { return Values(); }
  T& operator[](size_t i) { return Values()[i]; }
  T* data() { return Values().data(); }
  auto begin() { return Values().begin(); }
  auto end() { return values_.end(); }
  void fill(const T& value) { Values().fill(value); }
  // The values, for writing elements first..first+count-1 and no others:
  // only the chunks holding them count as changed.
  std::array<T, N>& Change(size_t first, size_t count) {
    Changed(first, count);
    return values_;
  }

 private:
  struct Stamp {
    const void* origin = nullptr;
    uint64_t count = 0;
  };

  void Changed(size_t first, size_t count) {
    if (count == 0 || first >= N) return;
    const size_t last = std::min(first + count, N) - 1;
    const Stamp stamp{this, ++counter_};
    for (size_t c = first / Chunk; c <= last / Chunk; ++c) stamps_[c] = stamp;
    last_ = stamp;
  }

  std::array<T, N> values_{};
  std::array<Stamp, kChunks> stamps_{};
  Stamp last_;  // the stamp of the last change
  uint64_t counter_ = 0;
};

}  // namespace yarn
