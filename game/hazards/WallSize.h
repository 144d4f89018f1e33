// Height of one side-wall segment, read when segments are stacked.
#pragma once

#include "engine/core/object.h"

class WallSize : public eng::Behaviour<WallSize> {
 public:
  float size = 1;  ///< the segment's height, world units
};
