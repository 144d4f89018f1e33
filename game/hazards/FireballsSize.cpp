#include "game/hazards/FireballsSize.h"

#include "engine/core/random.h"

void FireballsSize::awake() {
  const float s = eng::rng().range_float(minSize, maxSize);
  object()->set_local_scale(object()->local_scale() * (s * 2.85714f));
  for (const eng::ObjectRef& r : object()->children())
    if (eng::Object* c = r.get()) c->set_local_scale(c->local_scale() * s);
}
