// One seedable random source for the whole game. Ranges include both ends.
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { seed_with(seed); }
  void seed_with(uint64_t seed);
  /// Uniform 32-bit value.
  uint32_t next_u32();
  /// A whole number from a to b, both included (a > b is swapped).
  int range_int(int a, int b);
  /// A real number in [a, b], both ends included.
  float range_float(float a, float b);
  /// A real number in [0, 1].
  float value() { return range_float(0.f, 1.f); }
  /// The whole state, to carry on from it later exactly (a replay starts where its run did).
  void get_state(uint64_t& state, uint64_t& inc) const {
    state = state_;
    inc = inc_;
  }
  void set_state(uint64_t state, uint64_t inc) {
    state_ = state;
    inc_ = inc | 1u;
  }

 private:
  uint64_t state_ = 0, inc_ = 0;
};

/// The process-wide generator the game draws from.
Random& rng();

}  // namespace eng
