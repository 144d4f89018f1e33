#include "engine/core/random.h"

#include <utility>

namespace eng {

void Random::seed_with(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  next_u32();
  state_ += seed ^ 0xda3e39cb94b95bdbULL;
  next_u32();
}

uint32_t Random::next_u32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range_int(int a, int b) {
  if (a > b) std::swap(a, b);
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1u;
  // Rejection keeps the draw uniform for spans that don't divide 2^32.
  uint64_t limit = (0x100000000ULL / span) * span;
  uint64_t r;
  do r = next_u32();
  while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::range_float(float a, float b) {
  // 24 random bits over [0, 2^24] inclusive so both ends can come up.
  uint32_t r = next_u32() % ((1u << 24) + 1u);
  float t = static_cast<float>(r) / static_cast<float>(1u << 24);
  return a + (b - a) * t;
}

Random& rng() {
  static Random r;
  return r;
}

}  // namespace eng
