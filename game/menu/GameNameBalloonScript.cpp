#include "game/menu/GameNameBalloonScript.h"

// The position is the local one, so a title inside the interface bobs by canvas units on
// every screen size.
void GameNameBalloonScript::awake() { tmp = object()->local_position(); }

void GameNameBalloonScript::update(float dt) {
  eng::Object* o = object();
  o->set_local_position(o->local_position() + eng::Vec3{0, speed * dt, 0});
  if (eng::distance(o->local_position(), tmp) >= distance) {
    speed = -speed;
    tmp = o->local_position();
  }
}
