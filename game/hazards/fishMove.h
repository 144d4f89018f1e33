// One fish swimming toward -x; it leaves the scene past x = -20.
#pragma once

#include "engine/core/object.h"

class fishMove : public eng::Behaviour<fishMove> {
 public:
  float fishMoveSpeed = 2;  ///< units per second toward -x

  void update(float dt) override;
};
