// Gives a fireball a random size: the object by s × 2.85714, its direct children by s.
#pragma once

#include "engine/core/object.h"

class FireballsSize : public eng::Behaviour<FireballsSize> {
 public:
  float minSize = 0.8f;
  float maxSize = 1.2f;

  void awake() override;
};
