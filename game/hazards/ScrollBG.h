// Recycles a stack of background tiles around the main camera, with a parallax offset.
#pragma once

#include <vector>

#include "engine/core/object.h"

class ScrollBG : public eng::Behaviour<ScrollBG> {
 public:
  float backgroundSize = 20;  ///< height of one tile; tiles stand this far apart
  float viewZone = 10;        ///< margin that decides when a tile is moved
  float paralaxSpeed = 0;     ///< stack movement per unit of camera movement

  void start() override;
  void update(float dt) override;

  /// A tile is mirrored upside down when its vertical scale is negative.
  static bool mirrored(const eng::Object* tile);

 private:
  void ScrollDown();
  void ScrollUp();
  float tile_height(int i) const;
  void place_and_flip(eng::Object* tile, float y);

  eng::ObjectRef cameraTransform;
  std::vector<eng::ObjectRef> layers;  ///< the children, bottom to top at start
  int downIndex = 0;
  int upIndex = 0;
  float lastCameraY = 0;
};
