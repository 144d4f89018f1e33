/*
 * Spins and slides the saw in physics steps, while a routine reverses the slide at a steady
 * interval.
 */
#include "game/hazards/Saw.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"

void Saw::awake() {
  const float s = eng::rng().range_float(minSize, maxSize);
  object()->set_local_scale(object()->local_scale() * s);
  rotateSpeed = static_cast<float>(eng::rng().range_int(-270, 269));
  start_routine(moveRoutine());
}

eng::Routine Saw::moveRoutine() {
  for (;;) {
    // Negated before the first wait: with 2 and 1.5 s, the saw first goes 3 units down, then 3 up.
    moveSpeed = -moveSpeed;
    co_await eng::wait_seconds(time);
  }
}

void Saw::fixed_update(float step) {
  object()->rotate({0, 0, rotateSpeed * step});
  object()->translate({0, moveSpeed * step, 0});
}

void Saw::on_trigger_enter(eng::Object* other) {
  if (other && other->tag == "NeedleGun") eng::engine().destroy(other);
}

void Saw::on_collision_enter(const eng::Collision& c) {
  if (c.other && c.other->tag == "Saw") eng::engine().destroy(c.other);
}
