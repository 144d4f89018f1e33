// The endless-mode balloon's motion: its own lift, the speed caps, the wind response, the
// slow return of the caps after the wind, and the rescue pushes that keep it in the column.
#pragma once

#include "engine/core/object.h"
#include "game/endless/step_lift.h"

namespace eng {
class Rigidbody;
}
class SpawnInfinityTraps;

class BallController : public eng::Behaviour<BallController> {
 public:
  eng::Ref<SpawnInfinityTraps> spawnInfinityTraps;  ///< found on the main camera at start

 private:
  float distance = 0;  // highest listed row minus the balloon's height

 public:
  eng::Ref<eng::Rigidbody> rbBall;
  float UpMoveSpeed = 0;  ///< current lift, a force added every frame; 0 inside wind
  float WindForce = 0;    ///< strength of the wind response
  float VelocityYLimit = 0;
  float VelocityXLimit = 0;
  float InWindVelocityYLimit = 0;  ///< vertical cap inside wind, above VelocityYLimit
  float YLimit = 0;                ///< base vertical cap, copied at start
  float XLimit = 0;                ///< base sideways cap, copied at start
  /// 1 lets the balloon move, 0 holds it still; nothing else writes it in endless mode.
  static inline int CanMove = 1;
  bool triggerExit = false;  ///< the caps are returning to base
  float moveSpeedtmp = 0;    ///< base lift, copied at start
  /// How far below the highest listed row the balloon may fall before it is pushed up.
  static inline float distanceLimit = 210;

  void start() override;
  void update(float dt) override;
  void fixed_update(float step) override;
  void on_trigger_stay(eng::Object* other) override;
  void on_trigger_exit(eng::Object* other) override;

  /// Last computed height of the highest listed row above the balloon.
  float distance_to_top_row() const { return distance; }

 private:
  game::StepLift lift_;
};
