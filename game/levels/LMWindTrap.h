// A level's wind trap: while the flight runs, the balloon inside its trigger (tagged
// "WindTrap") is pushed along the trap's up axis by windForce (LMBallContact applies it).
#pragma once

#include "engine/core/object.h"

class LMWindTrap : public eng::Behaviour<LMWindTrap> {
 public:
  float windForce = 0;  ///< continuous force, every physics step
};
