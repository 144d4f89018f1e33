// Gives a fireball a random size s: the object by s × 2.85714 (its template is made at
// 1 / 2.85714), and everything on it, flame particles too, ends s times its own size.
#pragma once

#include "engine/core/object.h"

class FireballsSize : public eng::Behaviour<FireballsSize> {
 public:
  float minSize = 0.8f;
  float maxSize = 1.2f;

  void awake() override;
};
