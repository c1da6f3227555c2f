#pragma once
// A fixed array that knows when a copy of it is already equal: every change
// gives it a new stamp, and assigning a copy with the same stamp of the same
// array writes nothing. Undo copies the whole state before every line; the
// graphics memory and the picture buffer and cache (40 KB together) mostly
// stay as they were, and are then not copied again.
//
// A stamp is the array it was given out by (its address) and that array's
// count of changes, which copying never lowers, so two copies with the same
// stamp hold the same values; an array never changed (nor assigned a changed
// one) holds its first values. Any non-const access counts as a change.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace yarn {

template <typename T, size_t N>
class StampedArray {
 public:
  StampedArray() = default;
  StampedArray(const StampedArray&) = default;
  StampedArray& operator=(const StampedArray& other) {
    if (this == &other) return *this;
    if (origin_ != other.origin_ || stamp_ != other.stamp_) values_ = other.values_;
    origin_ = other.origin_;
    stamp_ = other.stamp_;
    counter_ = std::max(counter_, other.counter_);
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

  // Writing: each of these counts as a change.
  std::array<T, N>& Values() {
    Changed();
    return values_;
  }
  operator std::array<T, N>&() { return Values(); }
  T& operator[](size_t i) { return Values()[i]; }
  T* data() { return Values().data(); }
  auto begin() { return Values().begin(); }
  auto end() { return values_.end(); }
  void fill(const T& value) { Values().fill(value); }

 private:
  void Changed() {
    origin_ = this;
    stamp_ = ++counter_;
  }

  std::array<T, N> values_{};
  const void* origin_ = nullptr;
  uint64_t stamp_ = 0;
  uint64_t counter_ = 0;
};

}  // namespace yarn
