// Sends fish across the swimming layer (child 6) of the underwater background.
#pragma once

#include "engine/core/object.h"
#include "engine/core/random.h"

class UnderWaterFishMove : public eng::Behaviour<UnderWaterFishMove> {
 public:
  eng::ObjectRef fish;  ///< template of one fish

  void start() override;

 private:
  eng::Routine SpawnFish();

  // Scenery draws from its own stream: a seed means the same hazards in every location.
  static constexpr uint64_t kSceneryStream = 0x5ca1ab1e0f15aULL;
  eng::Random scenery{kSceneryStream};
};
