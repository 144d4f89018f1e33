/*
 * Runs one endless routine that waits, drops a randomly chosen bonus 15 units above the main
 * camera, and waits again.
 */
#include "game/endless/SpawnBonuses.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"

void SpawnBonuses::start() { start_routine(Spawn()); }

eng::Routine SpawnBonuses::Spawn() {
  // The first drop has its own, slightly wider range of 18 to 29 seconds.
  co_await eng::wait_seconds(eng::rng().range_int(18, 29));
  for (;;) {
    const int r = eng::rng().range_int(0, 1);
    const eng::ObjectRef& tmpl = r == 1 ? BallKickBonTemplate : FireballKillBonTemplate;
    const float x = eng::rng().range_float(-8.5f, 8.5f);
    if (eng::Camera* cam = eng::Camera::main())
      eng::engine().instantiate(tmpl.get(), {x, cam->object()->position().y + 15, 0},
                                eng::Quat::identity());
    // Outside the camera check, so the loop still suspends when there is no camera.
    co_await eng::wait_seconds(eng::rng().range_int(20, 29));
  }
}
