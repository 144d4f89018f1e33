/*
 * Eases the camera toward 3.6 units above the balloon, keeping its x and z.
 */
#include "game/endless/CameraMove.h"

#include "game/endless/PropellerController.h"

void CameraMove::start() {
  if (::PropellerController* hub = PropellerController.get()) Ballon = hub->Ball;
}

void CameraMove::update(float dt) {
  const eng::Object* ball = Ballon.get();
  if (!ball) return;
  eng::Object* cam = object();
  const eng::Vec3 p = cam->position();
  const eng::Vec3 target{p.x, ball->position().y + 3.6f, p.z};
  // Capped at 1, so a long frame lands on the target instead of passing it.
  const float t = eng::clampf(moveSpeedInfinity * dt, 0, 1);
  cam->set_position(p + (target - p) * t);

  if (eng::Object* inst = Instrum.get()) {
    inst->set_position({inst->position().x, cam->position().y, 0});
  }
}
