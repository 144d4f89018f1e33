// The bobbing title: travels up and down over `distance`, turning back at each end.
#pragma once

#include "engine/core/object.h"

class GameNameBalloonScript : public eng::Behaviour<GameNameBalloonScript> {
 public:
  /// Travel between the turning points, in the units of the object's parent.
  float distance = 1;
  /// Units a second, signed (positive starts upward).
  float speed = 1;

  void awake() override;
  void update(float dt) override;

 private:
  eng::Vec3 tmp;  // the last turning point
};
