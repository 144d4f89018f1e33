// A decoration of level templates that spins about its own up axis (the stars turn like
// coins).
#pragma once

#include "engine/core/object.h"

class LevelStartScript : public eng::Behaviour<LevelStartScript> {
 public:
  void update(float dt) override { object()->rotate({0, 180 * dt, 0}); }
};
