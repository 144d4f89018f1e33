/*
 * Drives the balloon by queueing lift and holding its velocity within two caps. Wind replaces the
 * lift with its own push and vertical cap; after the balloon leaves it, update eases the caps back
 * to the values start copied. The same update pushes back a balloon that falls too far or strays
 * sideways.
 */
#include "game/endless/BallController.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/endless/WindFlowManager.h"
#include "game/hazards/SpawnInfinityTraps.h"

using eng::Vec3;

void BallController::start() {
  distanceLimit = 210;
  CanMove = 1;
  // Copied before wind or a kick overwrites the working values, as these are what they return to.
  moveSpeedtmp = UpMoveSpeed;
  YLimit = VelocityYLimit;
  XLimit = VelocityXLimit;
  rbBall = get_component<eng::Rigidbody>();
  object()->set_parent(nullptr, true);  // flies on its own from now on
  if (eng::Camera* cam = eng::Camera::main())
    spawnInfinityTraps = cam->object()->get<SpawnInfinityTraps>();
}

void BallController::update(float dt) {
  eng::Rigidbody* rb = rbBall.get();
  if (!rb) return;

  const Vec3 v = rb->velocity();
  rb->set_velocity({eng::clampf(v.x, -VelocityXLimit, VelocityXLimit),
                    eng::clampf(v.y, -VelocityYLimit, VelocityYLimit), 0});
  lift_.queue(*rb, static_cast<float>(CanMove) * UpMoveSpeed);
  if (CanMove == 0) rb->set_velocity({0, 0, 0});

  if (triggerExit) {
    // Lowering the caps gradually avoids a sudden brake: a vertical cap 2.2 above its base takes 2
    // seconds.
    VelocityYLimit = eng::move_towards(VelocityYLimit, YLimit, 1.1f * dt);
    VelocityXLimit = eng::move_towards(VelocityXLimit, XLimit, 1.5f * dt);
    if (VelocityYLimit <= YLimit && VelocityXLimit <= XLimit) triggerExit = false;
  }

  const Vec3 pos = object()->position();
  // With no rows listed, distance keeps its last value.
  if (const SpawnInfinityTraps* sp = spawnInfinityTraps.get())
    if (!sp->FireBalls.empty())
      if (const eng::Object* top = sp->FireBalls.back().get()) distance = top->position().y - pos.y;

  // Bottom and fall-behind rescue, then the side rescue: tested independently.
  if (pos.y <= -15 || distance >= distanceLimit) {
    // Stopping the balloon first keeps its falling speed from eating up the push.
    rb->set_velocity({0, 0, 0});
    rb->add_force({0, 100, 0}, eng::ForceMode::Impulse);
  }
  if (pos.x > 10) {
    rb->set_velocity({0, 0, 0});
    rb->add_force({-7, 0, 0}, eng::ForceMode::Impulse);
  } else if (pos.x < -10) {
    rb->set_velocity({0, 0, 0});
    rb->add_force({7, 0, 0}, eng::ForceMode::Impulse);
  }
}

void BallController::fixed_update(float) { lift_.step_taken(); }

void BallController::on_trigger_stay(eng::Object* other) {
  if (!other || other->tag != "Wind") return;
  UpMoveSpeed = 0;
  VelocityYLimit = InWindVelocityYLimit;

  const Vec3 a = other->position();
  const Vec3 b = object()->position();
  const float d = eng::Vec2{a.x - b.x, a.y - b.y}.length();
  const WindFlowManager* flow = other->get_in_parent<WindFlowManager>();
  const float s = flow ? static_cast<float>(flow->windFlowDirection) : 0.0f;
  // The push grows with the distance d from the wind object in the x-y plane. Without a
  // WindFlowManager s is 0 and so is the push.
  if (eng::Rigidbody* rb = rbBall.get()) rb->add_force(-other->forward() * WindForce * s * d);
}

void BallController::on_trigger_exit(eng::Object* other) {
  if (!other || other->tag != "Wind") return;
  triggerExit = true;
  UpMoveSpeed = moveSpeedtmp;
}
