#pragma once
// A text put together for printing in one go (a room's sentences), in a
// buffer of its own: nothing is allocated, nothing is copied again to be
// printed, and the buffer keeps room after the text for the blank that
// printing puts after the last word.
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace yarn {

class TextLine {
 public:
  static constexpr size_t kLongest = 1024;

  void Add(std::string_view text) {
    if (text.empty()) return;  // an empty view may hold no pointer for memcpy
    if (text.size() > kLongest - size_) {
      fits_ = false;
      return;
    }
    std::memcpy(buffer_.data() + size_, text.data(), text.size());
    size_ += text.size();
  }
  void Add(char c) {
    if (size_ == kLongest) {
      fits_ = false;
      return;
    }
    buffer_[size_++] = c;
  }
  // False once something did not fit; the text is then incomplete.
  bool Fits() const { return fits_; }
  size_t Size() const { return size_; }
  std::string_view View() const { return {buffer_.data(), size_}; }
  // The text, which the printer may change in place; Data()[Size()] may be
  // written too.
  char* Data() { return buffer_.data(); }

 private:
  std::array<char, kLongest + 1> buffer_;  // left uninitialised: only the text is read
  size_t size_ = 0;
  bool fits_ = true;
};

}  // namespace yarn
