#pragma once
// Builds picture bodies and picture files for tests.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace yarn::test {

struct BodyHeader {
  int background = 0;
  int palette = 1;
  bool doubling = false;
  int start = 0;
  int end = 80;
  int width = 80;
  int length = -1;  // the length word; -1: the body's length + 7
};

inline void PutWord(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline std::vector<uint8_t> Body(const BodyHeader& h, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> body(16 + data.size(), 0);
  std::copy(data.begin(), data.end(), body.begin() + 16);
  PutWord(body, 0, h.length >= 0 ? h.length : static_cast<int>(body.size()) + 7);
  body[2] = static_cast<uint8_t>(h.background);
  body[4] = static_cast<uint8_t>(h.palette);
  PutWord(body, 6, h.doubling ? 1 : 0);
  PutWord(body, 8, h.start);
  PutWord(body, 10, h.end);
  PutWord(body, 12, h.width);
  return body;
}

// A picture file: the mark, two ignored words, the body length, the body.
inline std::string PakFile(const std::vector<uint8_t>& body) {
  std::string file = {'\xFD',
                      0,
                      0,
                      0,
                      0,
                      static_cast<char>(body.size() & 0xFF),
                      static_cast<char>((body.size() >> 8) & 0xFF)};
  file.append(body.begin(), body.end());
  return file;
}

// A picture that fills `count` bytes from `start` of the even half with `value`.
inline std::string FillPak(int start, int count, uint8_t value) {
  return PakFile(Body({.start = start, .end = start + 80, .width = count},
                      {static_cast<uint8_t>(0x80 + count - 1), value}));
}

}  // namespace yarn::test
