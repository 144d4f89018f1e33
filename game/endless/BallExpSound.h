// On the burst effect: its sound takes the saved sound volume.
#pragma once

#include "engine/core/object.h"

class BallExpSound : public eng::Behaviour<BallExpSound> {
 public:
  void awake() override;
};
