#pragma once
// The one pseudo-random generator shared by the chance of automatic entries
// and the random-number action: PCG32 (XSH-RR), seeded with the fixed values
// 42 and 54 and never from the clock or input, so every run meets the same
// sequence.
#include <cstdint>

namespace yarn {

class Pcg32 {
 public:
  Pcg32() { Seed(42u, 54u); }
  void Seed(uint64_t initstate, uint64_t initseq) {
    state_ = 0u;
    inc_ = (initseq << 1u) | 1u;
    Next();
    state_ += initstate;
    Next();
  }
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // floor(u x 100) for u uniform in [0, 1), u being the output's high 24 bits / 2^24.
  int Percent() { return static_cast<int>(((Next() >> 8) * 100u) >> 24); }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace yarn
