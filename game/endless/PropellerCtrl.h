// Spins a tool's blades while the wind is on.
#pragma once

#include "engine/core/object.h"

class PropellerCtrl : public eng::Behaviour<PropellerCtrl> {
 public:
  float rotSpeed = 0;   ///< degrees per second about the blade part's own depth axis
  eng::ObjectRef prop;  ///< the blade part

  void update(float dt) override;
};
