/*
 * Moves the balloon by queuing lift and capping its speed each frame, while wind triggers replace
 * the lift with a push. Entering wind changes UpMoveSpeed and VelocityYLimit; leaving restores the
 * lift at once and the cap gradually, from copies made in start().
 */
#include "game/levels/LMBallController.h"

#include "engine/physics/rigidbody.h"
#include "game/endless/PropellerForce.h"
#include "game/endless/WindFlowManager.h"

using eng::Vec3;

void LMBallController::start() {
  CanMove = 0;
  YLimit = VelocityYLimit;
  moveSpeedtmp = UpMoveSpeed;
  rbBall = get_component<eng::Rigidbody>();
  forceRatio = 2.1f;
}

void LMBallController::update(float dt) {
  eng::Rigidbody* rb = rbBall.get();
  if (!rb) return;
  const Vec3 v = rb->velocity();
  rb->set_velocity({eng::clampf(v.x, -VelocityXLimit, VelocityXLimit),
                    eng::clampf(v.y, -VelocityYLimit, VelocityYLimit), 0});
  lift_.queue(*rb, static_cast<float>(CanMove) * UpMoveSpeed);
  if (CanMove == 0) rb->set_velocity({0, 0, 0});  // held where it is until the start
  if (triggerExit) {
    // The cap sinks by 1.1 per second instead of snapping back, so the balloon slows smoothly:
    // from 5 to 3 takes about 1.8 seconds.
    VelocityYLimit = eng::move_towards(VelocityYLimit, YLimit, 1.1f * dt);
    if (VelocityYLimit <= YLimit) triggerExit = false;
  }
}

void LMBallController::fixed_update(float) { lift_.step_taken(); }

void LMBallController::on_trigger_stay(eng::Object* other) {
  if (!other || other->tag != "Wind" || CanMove != 1) return;
  UpMoveSpeed = 0;
  VelocityYLimit = InWindVelocityYLimit;
  const Vec3 a = other->position();
  const Vec3 b = object()->position();
  const float d = eng::Vec2{a.x - b.x, a.y - b.y}.length();
  // The first PropellerForce of the tool is its wind zone's, on this very object.
  const PropellerForce* force = other->get<PropellerForce>();
  const WindFlowManager* flow = other->get_in_parent<WindFlowManager>();
  if (!force || !flow) return;
  // The push grows with the distance d from the zone's centre: force 1 at distance 2 gives 1 * 2 *
  // 2.1 = 4.2.
  if (eng::Rigidbody* rb = rbBall.get())
    rb->add_force(-other->forward() * force->windForce *
                  static_cast<float>(flow->windFlowDirection) * d * forceRatio);
}

void LMBallController::on_trigger_exit(eng::Object* other) {
  if (!other || other->tag != "Wind") return;
  triggerExit = true;
  UpMoveSpeed = moveSpeedtmp;
}
