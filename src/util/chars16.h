#pragma once
// Sixteen characters side by side, for looking at text a window at a time:
// the compiler's vector extension (one SSE2 register on x86-64, plain code
// where there is no such register). A comparison gives -1 in each lane where
// it holds and 0 elsewhere.
#include <cstdint>
#include <cstring>

namespace yarn {

using Chars16 = signed char __attribute__((vector_size(16)));

inline Chars16 Load16(const char* at) {
  Chars16 v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

inline void Store16(char* at, Chars16 v) {
  std::memcpy(at, &v, sizeof v);
}

inline Chars16 Splat16(char c) {
  return Chars16{} + static_cast<signed char>(c);
}

// True when some lane is not zero.
inline bool AnySet(Chars16 v) {
  uint64_t halves[2];
  std::memcpy(halves, &v, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

}  // namespace yarn
