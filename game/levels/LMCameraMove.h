// The level camera: sized to the screen, it follows the balloon (or glides to the goal
// during the goal preview) and always stays inside the level's bounds.
#pragma once

#include "engine/core/object.h"

namespace eng {
class Camera;
}
class BallManager;

class LMCameraMove : public eng::Behaviour<LMCameraMove> {
 public:
  eng::Ref<eng::Camera> TouchCoordinatesCamera;  ///< the touch camera of the editor

 private:
  eng::Ref<::BallManager> BallManager;  // the balloon selector on the same object

 public:
  eng::ObjectRef balloon;  ///< the chosen balloon, taken at start
  float moveSpeed = 0;     ///< follow rate, per second
  /// The camera follows the balloon. False at app start only; not reset when a level
  /// scene opens.
  static inline bool gameStarted = false;
  float xLimitLeft = 0;
  float xLimitRight = 0;
  float yLimitUp = 0;
  float yLimitDown = 0;

 private:
  eng::ObjectRef level;  // the running level, found by the tag "Level"

 public:
  eng::ObjectRef TutorEmpty;  ///< where the goal preview glides to
  bool tutorMove = false;     ///< the goal preview runs

  void start() override;
  void update(float dt) override;

  /// Keeps the camera inside the level's bounds (also after the editor pans it).
  void clamp();
};
