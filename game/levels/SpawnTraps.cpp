/*
 * Fills the saw slots once at the start, then keeps a routine going that sends birds. Both draw
 * their places from where the markers stand at that moment, so moving a marker later shifts the
 * heights of the birds still to come.
 */
#include "game/levels/SpawnTraps.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/levels/LMBirdCtrl.h"

namespace {

// A missing marker counts as the origin, so with none set the box shrinks to the point 0, 0.
eng::Vec3 position_of(const eng::ObjectRef& r) {
  const eng::Object* o = r.get();
  return o ? o->position() : eng::Vec3{};
}

}  // namespace

void SpawnTraps::start() {
  eng::Random& r = eng::rng();
  for (eng::ObjectRef& slot : Saw) {
    const eng::Object* tmpl = SawTemplate.get();
    if (!tmpl) break;
    const float x = r.range_float(position_of(LeftLimit).x, position_of(RightLimit).x);
    const float y = r.range_float(position_of(DownLimit).y, position_of(UpLimit).y);
    slot = eng::engine().instantiate(tmpl, {x, y, 0}, eng::Quat::identity());
  }
  start_routine(BirdSpawn());
}

float SpawnTraps::random_height() const {
  return eng::rng().range_float(position_of(DownLimit).y, position_of(UpLimit).y);
}

eng::Routine SpawnTraps::BirdSpawn() {
  co_await eng::wait_seconds(eng::rng().range_int(14, 22));
  for (;;) {
    eng::Random& r = eng::rng();
    const bool from_right = r.range_int(0, 1) == 1;
    const float y = random_height();
    const float pitch = static_cast<float>(r.range_int(-35, 34));
    const float heading = from_right ? 270.0f : 90.0f;
    if (const eng::Object* tmpl = BirdTemplate.get())
      if (eng::Object* bird = eng::engine().instantiate(tmpl, {from_right ? 8.0f : -8.0f, y, 0},
                                                        eng::Quat::from_euler(pitch, heading, 0)))
        // It crosses the way it faces, whatever heading its template was given.
        if (auto* ctrl = bird->get<LMBirdCtrl>()) ctrl->angle = heading;
    // The wait stands outside the template test: without a bird template the loop must still pause
    // here, or it would spin without ever giving control back.
    co_await eng::wait_seconds(r.range_int(30, 53));
  }
}
