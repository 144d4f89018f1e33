/*
 * Assembles the collectable objects in code: a root carrying the physics, plus a picture drawn
 * from simple shapes. The coin is a solid body that can be pushed, while both bonuses come from
 * one shared builder as triggers that overlap without blocking. Coin and bonuses draw at order 15,
 * above walls (5) and below the balloon's string (29) at equal depth.
 */
#include "game/scenes/kit/pickups.h"

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/render_orders.h"

namespace game::kit {

using eng::Color;
using eng::Object;
using namespace game::art;

Object* make_coin(Object* parent) {
  Object* c = prefab_root(parent, "Cristal");
  // It drifts down slowly (drag), so the climbing balloon meets it.
  auto* rb = c->add<eng::Rigidbody>();
  rb->set_mass(0.05f);  // a touch of the balloon barely nudges it
  rb->set_drag(3);
  rb->set_freeze_rotation(true);
  add_collider<eng::CircleCollider>(c, false)->set_radius(0.5f);
  draw_coin(*renderer(c, kOrderHazard + 5));
  add_sound(c, "coin");
  return c;
}

namespace {

// The kick flag picks only the rim colour and the emblem; collider, bubble and animation are the
// same for both bonuses. The collider sits on the root and the picture on a child, so the two can
// be scaled apart.
Object* make_bonus(Object* parent, const char* name, const char* tag, bool kick) {
  Object* b = prefab_root(parent, name);
  b->tag = tag;
  add_collider<eng::CircleCollider>(b, true)->set_radius(0.75f);
  Object* art = child(b, "Bubble");
  auto* r = renderer(art, kOrderHazard + 5);
  const Color rim = kick ? rgb(255, 170, 40) : rgb(90, 200, 255);
  {
    Sketch s(*r, darker(rim, 0.45f));
    s.under(circle(2.1f, rim.with_alpha(0.22f)));
    ShapePart& bubble = s.body(circle(1.5f, lighter(rim, 0.55f)));
    lit(bubble, 0.25f);
    s.detail(ring(1.3f, 0.08f, Color{1, 1, 1, 0.7f}));
    if (kick) {
      // An arrow shooting up: a kick for the next run.
      s.detail(poly({{0, 0.5f}, {0.38f, 0.08f}, {-0.38f, 0.08f}}, rgb(255, 110, 30)));
      // The shaft is centred at -0.12 and 0.5 tall, so its top at 0.13 tucks into the arrowhead,
      // whose base is at 0.08, and leaves no seam.
      s.detail(box({0.26f, 0.5f}, 0.08f, rgb(255, 110, 30), {0, -0.12f}));
      s.detail(box({0.26f, 0.12f}, 0.06f, rgb(255, 150, 60), {0, -0.47f}));
    } else {
      // A shield with a star: the fireballs cannot touch you.
      s.detail(
          poly({{-0.38f, 0.42f}, {0.38f, 0.42f}, {0.36f, -0.05f}, {0, -0.5f}, {-0.36f, -0.05f}},
               rgb(40, 130, 240)));
      // Ten points alternate between the star's five tips and the notches between them.
      s.detail(poly({{0, 0.3f},
                     {0.1f, 0.05f},
                     {0.3f, 0.02f},
                     {0.12f, -0.1f},
                     {0.18f, -0.32f},
                     {0, -0.18f},
                     {-0.18f, -0.32f},
                     {-0.12f, -0.1f},
                     {-0.3f, 0.02f},
                     {-0.1f, 0.05f}},
                    rgb(255, 230, 80)));
    }
    shine(s, {0, 0}, 0.72f, 0.55f);
  }
  auto* anim = b->add<eng::Animation>();
  // The clip finds its target by the child name "Bubble", so a rename must change both places.
  // Only the picture swells to 1.1; the trigger on the root keeps its radius of 0.75.
  anim->add_clip("bob", 1.2f, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}},
              {0.6f, {1.1f, 1.1f, 1}, eng::Ease::InOut},
              {1.2f, {1, 1, 1}, eng::Ease::InOut}},
             "Bubble");
  anim->play_automatically = true;
  return b;
}

}  // namespace

Object* make_kick_bonus(Object* parent) {
  return make_bonus(parent, "BallKickBonus", "BallKickBonus", true);
}

Object* make_fireball_kill_bonus(Object* parent) {
  return make_bonus(parent, "FireballKillBonus", "FireballKillBonus", false);
}

}  // namespace game::kit
