// Sends fish across the swimming layer (child 6) of the underwater background.
#pragma once

#include "engine/core/object.h"

class UnderWaterFishMove : public eng::Behaviour<UnderWaterFishMove> {
 public:
  eng::ObjectRef fish;  ///< template of one fish

  void start() override;

 private:
  eng::Routine SpawnFish();
};
