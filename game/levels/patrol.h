// The one patrol rule of every level hazard that swings back and forth: each physics step it
// moves along its axis at moveSpeed, and as soon as it is `distance` or more from where the
// swing began, that place becomes the new start and the speed changes sign.
#pragma once

#include "engine/core/object.h"

namespace game::levels {

/// One step of a patrol of `o` along the unit `axis`: `start` and `moveSpeed` are the
/// patrolling component's own fields, updated on a turn. A distance of 0 turns every step.
inline void patrol_step(eng::Object* o, eng::Vec3 axis, float& moveSpeed, float distance,
                        eng::Vec3& start, float step) {
  o->translate(axis * (moveSpeed * step));
  if ((o->position() - start).length() >= distance) {
    start = o->position();
    moveSpeed = -moveSpeed;
  }
}

}  // namespace game::levels
