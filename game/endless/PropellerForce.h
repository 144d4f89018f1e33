// A tool's wind strength, carried on its wind zone. Endless mode uses the balloon's own
// WindForce instead; levels mode reads this one.
#pragma once

#include "engine/core/object.h"

class PropellerForce : public eng::Behaviour<PropellerForce> {
 public:
  float windForce = 0;
};
