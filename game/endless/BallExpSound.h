// On the burst effect: its sound takes the saved sound volume; the phone buzzes with it.
#pragma once

#include "engine/core/object.h"

class BallExpSound : public eng::Behaviour<BallExpSound> {
 public:
  void awake() override;
};
