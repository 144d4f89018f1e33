#include "game/scenes/endless/hazard_templates.h"

#include <cmath>

#include "game/endless/CristalScript.h"
#include "game/hazards/BirdCtrl.h"
#include "game/hazards/CloudLightingAttack.h"
#include "game/hazards/CloudTrap.h"
#include "game/hazards/DestroyRabbish.h"
#include "game/hazards/FireBallCtrl.h"
#include "game/hazards/FireballsSize.h"
#include "game/hazards/NeedleEjection.h"
#include "game/hazards/Saw.h"
#include "game/hazards/blackWallCtrl.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/balloon.h"
#include "game/scenes/kit/hazards.h"
#include "game/scenes/kit/pickups.h"

namespace game::endless {

using eng::Object;

Object* fireball_template(const std::string& name, int kind, float min_size, float max_size) {
  const bool varies = min_size < max_size;
  // A fireball that varies gets its size from FireballsSize, which multiplies by 2.85714.
  Object* f = kit::make_fireball(nullptr, {name, kind, varies ? 1 / 2.85714f : min_size});
  f->child(2)->add<FireBallCtrl>();  // the flame particles burn the balloon
  if (varies) {
    auto* size = f->add<FireballsSize>();
    size->minSize = min_size;
    size->maxSize = max_size;
  }
  f->add<DestroyRabbish>();
  return f;
}

Object* needle_gun_template() {
  Object* g = kit::make_needle_gun();
  auto* gun = g->add<NeedleEjection>();
  gun->needleTemplate = kit::make_needle();
  gun->SpawnNeedles = g->child(0);
  g->add<DestroyRabbish>();
  return g;
}

Object* bird_template() {
  Object* b = kit::make_bird();
  b->add<BirdCtrl>();  // removes itself after its crossing
  return b;
}

Object* coin_template() {
  Object* c = kit::make_coin();
  c->add<CristalScript>();
  c->add<DestroyRabbish>();
  return c;
}

Object* thunder_cloud_template(int variant) {
  Object* c = kit::make_thunder_cloud(nullptr, variant);
  c->child(0)->add<CloudLightingAttack>();
  c->add<CloudTrap>();  // the spawner removes it 6 s after it appears
  return c;
}

Object* black_wall_template(int variant) {
  const float lengths[3] = {5.5f, 7, 8.5f};
  const float length = lengths[variant];
  Object* w = kit::make_black_wall(nullptr, {"BlackWall" + std::to_string(variant + 1), length});
  // A way past both ends, whatever the tilt (the spawner turns it up to 40 degrees either
  // way): the bar reaches at most hypot(length / 2, half its thickness) sideways from its
  // centre, and each end keeps a passage of one and a half balloon widths, and a little, to
  // the side wall's face. With a single way past, a fireball in it would leave none, and
  // a narrow gap only jams the balloon.
  const float inner_face = 10 - art::kWallWidth / 2;
  const float passage = 1.5f * 2 * kit::BalloonDef{}.radius + 0.1f;
  const float reach = std::hypot(length / 2, 0.4f);
  auto* ctrl = w->add<blackWallCtrl>();
  ctrl->maxX = inner_face - passage - reach;
  ctrl->minX = -ctrl->maxX;
  w->add<DestroyRabbish>();
  return w;
}

Object* saw_template() {
  Object* s = kit::make_saw();
  auto* saw = s->add<Saw>();
  saw->moveSpeed = 2.5f;  // a slow slide: 5 units of travel each way, easy to time
  saw->time = 2;
  saw->minSize = 0.8f;
  saw->maxSize = 1.3f;
  s->add<DestroyRabbish>();
  return s;
}

Object* kick_bonus_template() {
  Object* b = kit::make_kick_bonus();
  b->add<DestroyRabbish>();
  return b;
}

Object* fireball_kill_bonus_template() {
  Object* b = kit::make_fireball_kill_bonus();
  b->add<DestroyRabbish>();
  return b;
}

}  // namespace game::endless
