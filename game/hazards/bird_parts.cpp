/*
 * Throws one bird part with a random push and spin, reusing its rigid body if present. The upward
 * push is at least 3, so the part rises first.
 */
#include "game/hazards/bird_parts.h"

#include "engine/core/random.h"

namespace game {

eng::Rigidbody& fling_bird_part(eng::Object& part) {
  eng::Random& r = eng::rng();
  auto* rb = part.get<eng::Rigidbody>();
  if (!rb) rb = part.add<eng::Rigidbody>();
  // Six draws in fixed order; reordering them changes a seeded run.
  const float ix = static_cast<float>(r.range_int(-5, 4));
  const float iy = static_cast<float>(r.range_int(3, 9));
  const float iz = static_cast<float>(r.range_int(-5, 4));
  rb->add_force({ix, iy, iz}, eng::ForceMode::Impulse);
  const float ax = static_cast<float>(r.range_int(-10, 9));
  const float ay = static_cast<float>(r.range_int(-10, 9));
  const float az = static_cast<float>(r.range_int(-10, 9));
  rb->add_torque({ax, ay, az}, eng::ForceMode::Impulse);
  rb->set_use_gravity(true);
  return *rb;
}

}  // namespace game
