// Moves a decorative object with a parallax offset as the main camera rises.
#pragma once

#include "engine/core/object.h"

class ObjectsParalla : public eng::Behaviour<ObjectsParalla> {
 public:
  float paralaxSpeed = 0;

  void start() override;
  void update(float dt) override;

 private:
  float lastCameraY = 0;
  eng::ObjectRef cameraTransform;
  float deltaY = 0;
};
