// Keeps a rope node at its rest length from its anchor and lets only the velocity across
// the connection survive, damped every physics step.
#pragma once

#include "engine/core/object.h"

namespace eng {
class Rigidbody;
}

class DistanceJoint3D : public eng::Behaviour<DistanceJoint3D> {
 public:
  eng::ObjectRef ConnectedBody;  ///< the anchor the node hangs from
  bool DetermineDistanceOnStart = true;
  float Distance = 0;   ///< rest length to the anchor
  float Spring = 0.1f;  ///< factor on gravity in the velocity correction
  float Damper = 5;

  void awake() override;
  void start() override;
  void fixed_update(float step) override;

 protected:
  eng::Ref<eng::Rigidbody> Body;
};
