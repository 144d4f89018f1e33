// Clean-up for objects without a removal rule of their own: gone once the balloon is 150
// units above them.
#pragma once

#include "engine/core/object.h"

class DestroyRabbish : public eng::Behaviour<DestroyRabbish> {
 public:
  void start() override;
  void update(float dt) override;

 private:
  eng::ObjectRef balloon;
  float delta = 0;
};
