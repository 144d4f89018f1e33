// Sign of a wind source: 1 pushes the balloon along the wind object's backward axis, -1
// along its forward axis. Read by the balloon's wind response.
#pragma once

#include "engine/core/object.h"

class WindFlowManager : public eng::Behaviour<WindFlowManager> {
 public:
  int windFlowDirection = 1;
};
