#include "game/hazards/DestroyRabbish.h"

#include "engine/core/engine.h"

void DestroyRabbish::start() { balloon = eng::engine().find_with_tag("Player"); }

void DestroyRabbish::update(float) {
  // The stored reference keeps working while the burst balloon is switched off.
  const eng::Object* b = balloon.get();
  if (!b) return;
  delta = b->position().y - object()->position().y;
  if (delta >= 150) eng::engine().destroy(object());
}
