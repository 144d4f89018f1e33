// The smoothing rule of the shop lists: a value moves toward a target by a fraction t of the
// way, eased (3t² − 2t³), with t clamped to [0, 1]; t of 1 or more reaches the target at once.
#pragma once

#include <algorithm>

namespace snap {

/// a moved toward b by the eased fraction t.
inline float smooth(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float s = t * t * (3 - 2 * t);
  return a + (b - a) * s;
}

}  // namespace snap
