/*
 * Moves the fish by speed times dt, destroying it at x = -20.
 */
#include "game/hazards/fishMove.h"

#include "engine/core/engine.h"

void fishMove::update(float dt) {
  object()->translate({-fishMoveSpeed * dt, 0, 0});
  if (object()->position().x <= -20) eng::engine().destroy(object());
}
