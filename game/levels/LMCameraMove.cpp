/*
 * Fits two cameras to the screen's shape at start, takes the balloon from the selector and copies
 * the limits of the level found by its tag. After that, update picks a target, eases the camera
 * toward it in x and y with its depth kept, and ends in clamp. The balloon wins over the goal
 * preview when both flags are set.
 */
#include "game/levels/LMCameraMove.h"

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "game/levels/LevelBounds.h"
#include "game/shop/BallManager.h"

namespace {
// Clamping t keeps a long frame from carrying the camera past its target: at 1 it lands on b.
eng::Vec3 toward(eng::Vec3 a, eng::Vec3 b, float t) {
  t = eng::clampf(t, 0, 1);
  return a + (b - a) * t;
}
}  // namespace

void LMCameraMove::start() {
  const float w = static_cast<float>(eng::screen().width);
  const float h = static_cast<float>(eng::screen().height);
  // Height over width: 1080 by 1920 gives about 1.78, hence a field of view of 32. A zero width
  // takes 16/9 instead of dividing by zero.
  const float a = w > 0 ? h / w : 16.0f / 9.0f;
  if (eng::Camera* touch = TouchCoordinatesCamera.get()) touch->orthographic_size = a * 8.863253f;
  if (eng::Camera* main = get_component<eng::Camera>()) main->field_of_view = a * 18;
  BallManager = get_component<::BallManager>();
  if (const ::BallManager* bm = BallManager.get()) balloon = bm->chosen();
  level = eng::engine().find_with_tag("Level");
  if (const eng::Object* l = level.get())
    if (const auto* b = l->get<LevelBounds>()) {
      xLimitLeft = b->leftLimit;
      xLimitRight = b->rightLimit;
      yLimitUp = b->upLimit;
      yLimitDown = b->downLimit;
      // The goal preview glides to the finish unless the scene placed its own point.
      if (!TutorEmpty) TutorEmpty = b->finish;
    }
}

void LMCameraMove::update(float dt) {
  eng::Object* cam = object();
  const eng::Vec3 p = cam->position();
  if (gameStarted) {
    if (const eng::Object* b = balloon.get()) {
      const eng::Vec3 to = b->position();
      cam->set_position(toward(p, {to.x, to.y, p.z}, moveSpeed * dt));
    }
  } else if (tutorMove) {
    if (const eng::Object* t = TutorEmpty.get()) {
      const eng::Vec3 to = t->position();
      cam->set_position(toward(p, {to.x, to.y, p.z}, 1.5f * dt));
    }
  }
  clamp();
}

void LMCameraMove::clamp() {
  eng::Object* cam = object();
  eng::Vec3 p = cam->position();
  if (p.x >= xLimitRight) p.x = xLimitRight;
  if (p.x <= xLimitLeft) p.x = xLimitLeft;
  if (p.y >= yLimitUp) p.y = yLimitUp;
  if (p.y <= yLimitDown) p.y = yLimitDown;
  cam->set_position(p);
}
