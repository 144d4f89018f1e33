// A short random roll of the main camera, on wall knocks.
#pragma once

#include "engine/core/object.h"

class cameraShake : public eng::Behaviour<cameraShake> {
 public:
  /// The shake routine: rolls the camera by up to 1 degree each frame for `duration`
  /// seconds, then restores its rotation. Run it with start_routine on this component.
  eng::Routine camShake(float duration);

 private:
  // Knocks come in quick runs against a wall; only the first shake of a run may take the
  // rotation to restore, or a later one would restore a rolled camera.
  int running = 0;
  eng::Quat restRotation;
};
