// Sizes the main camera's field of view and the touch camera from the screen's aspect, so
// that both show the play column across the screen width.
#pragma once

#include "engine/core/object.h"

namespace eng {
class Camera;
}

class CameraSize : public eng::Behaviour<CameraSize> {
 public:
  eng::Ref<eng::Camera> TouchCoordinatesCamera;

  void awake() override;
};
