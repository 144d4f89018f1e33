/*
 * Creates fish at x = 23, level with the layer, one per round, then waits 3 or 4 seconds; a
 * missing layer or template only skips that round.
 */
#include "game/hazards/UnderWaterFishMove.h"

#include "engine/core/engine.h"

void UnderWaterFishMove::start() {
  scenery.seed_with(kSceneryStream);  // the same shoal in every run
  start_routine(SpawnFish());
}

eng::Routine UnderWaterFishMove::SpawnFish() {
  for (;;) {
    eng::Object* layer = object()->child(6);
    const eng::Object* tmpl = fish.get();
    if (layer && tmpl) {
      eng::Vec3 at{23, layer->position().y, 0};
      eng::engine().instantiate(tmpl, at, eng::Quat::identity(), layer);
    }
    co_await eng::wait_seconds(scenery.range_int(3, 4));
  }
}
