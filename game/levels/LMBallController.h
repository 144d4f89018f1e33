// The levels-mode balloon's motion: held while the level is arranged, then its own lift,
// the speed caps, and the push of every placed tool's wind it is in (with the factor 2.1).
#pragma once

#include "engine/core/object.h"
#include "game/endless/step_lift.h"

namespace eng {
class Rigidbody;
}

class LMBallController : public eng::Behaviour<LMBallController> {
 public:
  eng::Ref<eng::Rigidbody> rbBall;  ///< taken at start
  float UpMoveSpeed = 0;            ///< the lift, a force added every frame; 0 inside wind
  float VelocityYLimit = 0;         ///< current cap of the vertical speed
  float VelocityXLimit = 0;         ///< cap of the sideways speed
  float InWindVelocityYLimit = 0;   ///< vertical cap inside a tool's wind
  float YLimit = 0;                 ///< base vertical cap, copied at start
  /// 0 while arranging (balloon held), 1 while flying. 0 when the level scene starts.
  static inline int CanMove = 0;
  float moveSpeedtmp = 0;    ///< base lift, copied at start
  bool triggerExit = false;  ///< the vertical cap is returning to base after a wind

 private:
  float forceRatio = 2.1f;  // multiplies every tool's wind

 public:
  void start() override;
  void update(float dt) override;
  void fixed_update(float step) override;
  void on_trigger_stay(eng::Object* other) override;
  void on_trigger_exit(eng::Object* other) override;

 private:
  game::StepLift lift_;
};
