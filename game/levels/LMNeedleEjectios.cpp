/*
 * Paints the gun, draws the volley size and starts Volley, which does the rest. Each round has two
 * passes: the first creates and colours the needles at the muzzle, the second switches them on,
 * pushes them off and books their removal. The list needles links the passes and is refilled every
 * round.
 */
#include "game/levels/LMNeedleEjectios.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "game/state/saved_keys.h"

namespace {

template <size_t N>
eng::Color pick(const std::array<eng::Color, N>& table) {
  return table[static_cast<size_t>(eng::rng().range_int(0, static_cast<int>(N) - 1))];
}

void paint(eng::Object* o, eng::Color c) {
  if (!o) return;
  if (auto* r = o->get<eng::ShapeRenderer>()) r->own_material().color = c;
}

}  // namespace

void LMNeedleEjectios::start() {
  ejSource = get_component<eng::AudioSource>();
  // A gun plays at a quarter of the saved sound volume.
  if (eng::AudioSource* s = ejSource.get()) s->volume = keys::load(keys::soundsVolume) * 0.25f;
  const eng::Color body = pick(BodyColors);
  // One draw serves both the gun and its child 0, so the two match; paint skips a missing object.
  paint(object(), body);
  paint(object()->child(0), body);
  needleCountLimit = eng::rng().range_int(2, 5);
  start_routine(Volley());
}

eng::Routine LMNeedleEjectios::Volley() {
  for (;;) {
    needleCount = 0;
    needles.clear();
    while (needleCount < needleCountLimit) {
      const eng::Object* muzzle = SpawnNeedles.get();
      // Without a muzzle the needles start at the gun itself, and further down they take its axis
      // too.
      const eng::Vec3 at = muzzle ? muzzle->position() : object()->position();
      eng::Object* n =
          eng::engine().instantiate(needleTemplate.get(), at, eng::Quat::identity(), object());
      if (n)
        if (auto* r = n->get_in_children<eng::ShapeRenderer>(true))
          r->own_material().color = pick(NeedleColors);
      // A null result is stored and counted as well, so the loop still ends; the second pass skips
      // it.
      needles.push_back(n);
      needleCount++;
    }
    if (eng::AudioSource* s = ejSource.get()) s->play();

    const eng::Object* muzzle = SpawnNeedles.get();
    const eng::Vec3 back = -(muzzle ? muzzle : object())->right();
    for (const eng::ObjectRef& ref : needles) {
      eng::Object* n = ref.get();
      if (!n) continue;
      // The play plane holds every body: its depth stays 0 without a constraint.
      auto* rb = n->get<eng::Rigidbody>();
      if (rb) rb->set_use_gravity(true);
      n->set_active(true);
      if (rb) {
        rb->add_force(back * force, eng::ForceMode::Impulse);
        // The torque lies along the line of flight, so it rolls the needle about that line, either
        // way or, on a draw of 0, not at all.
        rb->add_torque(back * static_cast<float>(eng::rng().range_int(-11, 10)),
                       eng::ForceMode::Impulse);
      }
      // Three seconds is less than the 3.5 until the next round, so these needles are due to be
      // gone before the list is cleared.
      eng::engine().destroy(n, 3);
    }
    co_await eng::wait_seconds(3.5);
  }
}
