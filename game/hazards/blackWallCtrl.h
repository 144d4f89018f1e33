// A black wall put at a random sideways place when it is created; it never moves after.
#pragma once

#include "engine/core/object.h"

class blackWallCtrl : public eng::Behaviour<blackWallCtrl> {
 public:
  float minX = -6;
  float maxX = 6;

  void awake() override;
};
