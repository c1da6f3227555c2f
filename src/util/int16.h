#pragma once
// Every game value is a signed 16-bit integer whose arithmetic wraps around.
// All wrapping goes through these helpers so that it is done on purpose.
#include <cstdint>
#include <string>

namespace yarn {

// Reduces any integer to 16 bits, two's complement (32767 + 1 gives -32768).
constexpr int16_t Wrap16(long long value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu));
}

// The number text used wherever a number is shown: a blank before a number
// that is not negative, a minus sign before one that is (" 5", "-5").
// Appends to `out` so callers can build texts without a temporary.
inline void AppendNumberText(std::string& out, long value) {
  char buf[24];
  int n = 0;
  unsigned long magnitude =
      value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    buf[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  out.push_back(value < 0 ? '-' : ' ');
  while (n > 0) out.push_back(buf[--n]);
}

inline std::string NumberText(long value) {
  std::string s;
  AppendNumberText(s, value);
  return s;
}

}  // namespace yarn
