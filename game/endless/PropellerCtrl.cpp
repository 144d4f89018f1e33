/*
 * Turns the blades by rotSpeed * dt, independent of frame rate; PropellerController sets the
 * speed.
 */
#include "game/endless/PropellerCtrl.h"

void PropellerCtrl::update(float dt) {
  if (eng::Object* blades = prop.get()) blades->rotate({0, 0, rotSpeed * dt});
}
