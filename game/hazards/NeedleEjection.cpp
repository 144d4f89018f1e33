/*
 * Loads a volley on awake and fires it from the same routine after a pause. The needles list links
 * the two halves: loading fills it, firing walks it by index, and the per-frame update removes
 * needles that have dropped 20 units below the camera.
 */
#include "game/hazards/NeedleEjection.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/shape.h"
#include "game/state/saved_keys.h"

namespace {
float camera_height() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->object()->position().y : 0;
}
}  // namespace

void NeedleEjection::awake() {
  ejSource = get_component<eng::AudioSource>();
  if (eng::AudioSource* s = ejSource.get()) s->volume = 0.45f * keys::load(keys::soundsVolume);
  needleCountLimit = eng::rng().range_int(2, 5);
  start_routine(Volley());
}

eng::Routine NeedleEjection::Volley() {
  while (needleCount < needleCountLimit) {
    const eng::Object* muzzle = SpawnNeedles.get();
    const eng::Vec3 at = muzzle ? muzzle->position() : object()->position();
    eng::Object* n =
        eng::engine().instantiate(needleTemplate.get(), at, eng::Quat::identity(), object());
    if (n)
      if (auto* r = n->get_in_children<eng::ShapeRenderer>(true))
        r->own_material().color = NeedleColors[static_cast<size_t>(eng::rng().range_int(0, 5))];
    // Stored even when null, so the list has needleCountLimit entries and the firing loop can
    // index it directly.
    needles.push_back(n);
    needleCount++;
  }

  co_await eng::wait_seconds(1.2);

  const float camY = camera_height();
  const float y = object()->position().y;
  const eng::Object* muzzle = SpawnNeedles.get();
  const eng::Vec3 back = -(muzzle ? muzzle : object())->right();
  for (int k = 0; k < needleCountLimit; ++k) {
    // The shot is heard only when the gun is within 18 units of the camera's height.
    if (y >= camY - 18 && y <= camY + 18)
      if (eng::AudioSource* s = ejSource.get()) s->play();
    eng::Object* n = needles[static_cast<size_t>(k)].get();
    // A loaded needle may already have been removed by update during the wait.
    if (!n) continue;
    auto* rb = n->get<eng::Rigidbody>();
    if (rb) rb->set_use_gravity(true);
    n->set_active(true);
    if (rb) {
      rb->add_force(back * eng::rng().range_float(10, 15), eng::ForceMode::Impulse);
      // The torque axis is the firing direction, so the needle rolls about its line of flight,
      // either way round.
      rb->add_torque(back * static_cast<float>(eng::rng().range_int(-11, 10)),
                     eng::ForceMode::Impulse);
    }
  }
}

void NeedleEjection::update(float) {
  const float limit = camera_height() - 20;
  for (const eng::ObjectRef& r : needles)
    if (eng::Object* n = r.get())
      if (n->position().y <= limit) eng::engine().destroy(n);
}
