// A dead bird's parts, flung apart the same way in both modes.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace game {

/// Gives `part` a rigid body if it has none, a random impulse (x and z −5…4, y 3…9) and spin
/// (each axis −10…9) from the game's random source, and switches its gravity on.
eng::Rigidbody& fling_bird_part(eng::Object& part);

}  // namespace game
