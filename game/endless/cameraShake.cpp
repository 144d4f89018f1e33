/*
 * Rolls the object at random each frame, with a count of overlapping shakes deciding which one
 * puts the rotation back.
 */
#include "game/endless/cameraShake.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace {
// Keeps the count right however the routine ends (finished, stopped, object switched off).
struct RunningShake {
  int& count;
  explicit RunningShake(int& c) : count(c) { ++count; }
  ~RunningShake() { --count; }
};
}  // namespace

eng::Routine cameraShake::camShake(float duration) {
  eng::Object* cam = object();
  if (running == 0) restRotation = cam->rotation();
  RunningShake guard(running);
  float elapsed = 0;
  while (elapsed < duration) {
    const eng::Vec3 e = cam->euler_angles();
    cam->set_euler_angles({e.x, e.y, eng::rng().range_float(-1, 1)});
    elapsed += eng::engine().time.delta_time;
    co_await eng::next_frame();
  }
  // The guard still counts this routine, so 1 means no other shake is running; otherwise the
  // rotation is left to them.
  if (running == 1) cam->set_rotation(restRotation);
}
