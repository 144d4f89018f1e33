/*
 * Draws x once between minX and maxX, keeping y and zeroing z.
 */
#include "game/hazards/blackWallCtrl.h"

#include "engine/core/random.h"

void blackWallCtrl::awake() {
  eng::Vec3 p = object()->position();
  object()->set_position({eng::rng().range_float(minX, maxX), p.y, 0});
}
