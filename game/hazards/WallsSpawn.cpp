/*
 * Builds two side walls by stacking randomly chosen segment pairs on the last entry of each list.
 * The first 34 pairs are laid at start, then a per-frame routine adds one whenever the balloon
 * reaches the entry 30 places from the end. Both lists grow together, so one index serves both
 * sides.
 */
#include "game/hazards/WallsSpawn.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/hazards/WallSize.h"

using eng::Vec3;

namespace {
float size_of(const eng::Object* o) {
  // A missing object or WallSize counts as height 0.
  const WallSize* s = o ? o->get<WallSize>() : nullptr;
  return s ? s->size : 0.0f;
}

// Makes a copy of `tmpl` resting on `below` at x, and returns it.
eng::Object* stack_segment(const eng::ObjectRef& tmpl, const eng::Object* below, float x,
                           eng::Object* parent) {
  const eng::Object* t = tmpl.get();
  if (!t || !below) return nullptr;
  const float base = below->position().y;
  eng::Object* seg = eng::engine().instantiate(t, Vec3{x, base, 0}, eng::Quat{}, parent);
  // Positions are segment centres, so half of each height is added: below at y = 0 with size 4 and
  // a new size of 2 give y = 3.
  seg->set_position({x, base + 0.5f * size_of(below) + 0.5f * size_of(seg), 0});
  return seg;
}
}  // namespace

void WallsSpawn::start() {
  Balloon = eng::engine().find_with_tag("Player");
  // Each call needs the entry made by the one before; from one scene entry this leaves 35.
  for (int e = 0; e <= 33; ++e) stack_on(e);
  start_routine(Climb());
}

void WallsSpawn::stack_on(int e) {
  if (e < 0 || e >= static_cast<int>(LeftWallsList.size()) ||
      e >= static_cast<int>(RightWallsList.size()))
    return;
  // One draw for both sides keeps the pair equal in height.
  const int k = eng::rng().range_int(0, 5);
  eng::Object* parent = Walls.get();
  eng::Object* left = stack_segment(LeftWallObj[k], LeftWallsList[e].get(), -10, parent);
  eng::Object* right = stack_segment(RightWallObj[k], RightWallsList[e].get(), 10, parent);
  // Both or neither, so the two lists keep the same length.
  if (!left || !right) {
    if (left) eng::engine().destroy(left);
    if (right) eng::engine().destroy(right);
    return;
  }
  RightWallsList.push_back(right);
  LeftWallsList.push_back(left);
}

eng::Routine WallsSpawn::Climb() {
  for (;;) {
    const int count = static_cast<int>(RightWallsList.size());
    const eng::Object* ball = Balloon.get();
    // With 35 entries the mark is entry 5; adding a pair moves it to entry 6.
    const eng::Object* mark = count >= 30 ? RightWallsList[count - 30].get() : nullptr;
    if (ball && mark && ball->position().y >= mark->position().y) stack_on(count - 1);
    co_await eng::next_frame();
  }
}
