#include "game/hazards/FireballsSize.h"

#include "engine/core/random.h"
#include "engine/physics/particles.h"

void FireballsSize::awake() {
  const float s = eng::rng().range_float(minSize, maxSize);
  object()->set_local_scale(object()->local_scale() * (s * 2.85714f));
  // Each direct child ends s times its own size. Children follow the object's transform, so
  // the ones drawn in its space (the glow, the flames) are there already: scaling them
  // again would leave them at s squared. Particles keep their world size whatever the
  // transform, so an emitter takes s on its sizes.
  for (const eng::ObjectRef& r : object()->children())
    if (eng::Object* c = r.get())
      if (auto* em = c->get<eng::ParticleEmitter>()) {
        em->start_size_min *= s;
        em->start_size_max *= s;
        em->radius *= s;
      }
}
