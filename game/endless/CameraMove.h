// The main camera follows the balloon's height.
#pragma once

#include "engine/core/object.h"

class PropellerController;

class CameraMove : public eng::Behaviour<CameraMove> {
 public:
  eng::Ref<::PropellerController> PropellerController;
  float moveSpeedInfinity = 1;  ///< follow rate per second

 private:
  eng::ObjectRef Ballon;

 public:
  eng::ObjectRef Instrum;  ///< optional, kept at the camera's height

  void start() override;
  void update(float dt) override;
};
