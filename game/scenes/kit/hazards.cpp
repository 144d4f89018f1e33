// Sections: fireballs | needle gun | bird | thunder clouds | black wall | saw
#include "game/scenes/kit/hazards.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/render_orders.h"

namespace game::kit {

using eng::Color;
using eng::Object;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;
using namespace game::art;

namespace {

// ---------------------------------------------------------------------------------------
// Fireballs

// Each fireball kind burns in its own colours (orange row fireballs, red and blue extras).
const Color kFlameStart[3] = {rgb(255, 214, 90, 235), rgb(255, 150, 120, 235),
                              rgb(170, 225, 255, 235)};
const Color kFlameEnd[3] = {rgb(255, 70, 20, 0), rgb(230, 30, 70, 0), rgb(60, 90, 255, 0)};

}  // namespace

namespace {

constexpr float kFireballRadius = 0.9f;  // its trigger, before its scale
constexpr float kHaloRadius = 2.75f;
constexpr float kHaloAlpha = 0.26f;

// The ball's pictures: the core, one soft halo and solid flame tongues. Translucent fills are
// the costly part of drawing a frame, and a dozen fireballs are on screen at once: one halo
// instead of three.
void draw_fireball(Object* f, int kind) {
  draw_fireball_core(*renderer(f, kOrderHazard + 2), kind);
  Object* glow = child(f, "Glow");
  auto* halo = renderer(glow, kOrderHazard);
  draw_fireball_glow(*halo, kind);
  const Color halo_colour =
      halo->parts.empty() ? Color{1, 0.6f, 0.2f, 1} : halo->parts.back().color;
  halo->parts.clear();
  halo->add(circle(kHaloRadius, halo_colour.with_alpha(kHaloAlpha)));
  Object* flames = child(f, "Flames");
  auto* tongues = renderer(flames, kOrderHazard + 1);
  draw_fireball_flames(*tongues, kind);
  for (eng::ShapePart& p : tongues->parts) p.color.a = 1;
}

// Flames licking upward off the top. Few and short-lived: hovering just over a fireball is
// deadly, a quick pass through it is not.
void add_fire(Object* f, int kind) {
  Object* fire = child(f, "Fire", {0, 0.35f, 0});
  auto* em = fire->add<eng::ParticleEmitter>();
  em->direction = eng::ParticleEmitter::Direction::Up;
  em->angle = 32;
  em->rate_over_time = 7;
  em->lifetime_min = 0.4f;
  em->lifetime_max = 0.6f;
  em->start_speed_min = 1.3f;
  em->start_speed_max = 2.0f;
  em->start_size_min = 0.45f;
  em->start_size_max = 0.65f;
  em->end_size = 0.35f;
  em->radius = 0.4f;
  em->gravity_factor = -0.12f;  // hot air: they speed up as they rise
  em->start_color = kFlameStart[kind];
  em->end_color = kFlameEnd[kind];
  em->collides = true;
}

// The halo and the tongues flicker, each kind at its own pace.
void add_flicker(Object* f, int kind) {
  auto* anim = f->add<eng::Animation>();
  const float len = 0.42f + 0.07f * static_cast<float>(kind);
  anim->add_clip("flicker", len, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}},
              {len * 0.18f, {1.12f, 1.1f, 1}},
              {len * 0.34f, {0.95f, 0.97f, 1}},
              {len * 0.55f, {1.08f, 1.12f, 1}},
              {len * 0.76f, {0.98f, 0.94f, 1}},
              {len, {1, 1, 1}}},
             "Glow")
      .scale({{0, {1, 1, 1}},
              {len * 0.25f, {0.94f, 1.14f, 1}},
              {len * 0.5f, {1.05f, 0.92f, 1}},
              {len * 0.8f, {0.97f, 1.1f, 1}},
              {len, {1, 1, 1}}},
             "Flames")
      .rotation(
          {{0, {0, 0, 0}}, {len * 0.3f, {0, 0, 7}}, {len * 0.65f, {0, 0, -6}}, {len, {0, 0, 0}}},
          "Flames");
  anim->play_automatically = true;
}

}  // namespace

Object* make_fireball(Object* parent, const FireballDef& def) {
  const int kind = def.kind < 0 || def.kind > 2 ? 0 : def.kind;
  Object* f = prefab_root(parent, def.name);
  f->tag = "FireBall";
  f->set_local_scale({def.size, def.size, def.size});
  add_collider<eng::CircleCollider>(f, true)->set_radius(kFireballRadius);
  draw_fireball(f, kind);
  add_fire(f, kind);
  add_flicker(f, kind);
  return f;
}

// ---------------------------------------------------------------------------------------
// Needle gun

// A long pin falling point first: steel shaft, the tip and the bead in the volley's colour.
Object* make_needle(Object* parent) {
  Object* n = prefab_root(parent, "Needle");
  n->set_active(false);  // the volley switches each copy on when it fires it
  auto* rb = n->add<eng::Rigidbody>();
  rb->set_mass(1);
  rb->set_use_gravity(false);
  rb->set_angular_drag(2);
  auto* r = renderer(n, kOrderHazard + 3);
  r->material = eng::Material::make(rgb(255, 235, 4));
  const Color steel = rgb(214, 222, 236), ink = rgb(50, 56, 78);
  {
    Sketch s(*r, ink, 0.04f);
    lit(s.body(box({0.14f, 1.05f}, 0.07f, steel, {0, 0.05f})), 0.3f).material_use =
        eng::MaterialUse::Ignore;
    s.body(poly({{-0.1f, -0.45f}, {0.1f, -0.45f}, {0, -0.78f}}, Color{1, 1, 1, 1}));
    lit(s.body(circle(0.36f, Color{1, 1, 1, 1}, {0, 0.6f})), 0.35f).material_use =
        eng::MaterialUse::Multiply;
    s.detail(circle(0.1f, Color{1, 1, 1, 0.85f}, {-0.06f, 0.66f})).material_use =
        eng::MaterialUse::Ignore;
    s.detail(box({0.04f, 0.8f}, 0.02f, Color{1, 1, 1, 0.7f}, {-0.03f, 0.05f})).material_use =
        eng::MaterialUse::Ignore;
  }
  Object* edge = child(n, "Edge", {0, -0.62f, 0});
  edge->tag = "NeedleEdge";
  add_collider<eng::CircleCollider>(edge, true)->set_radius(0.16f);
  return n;
}

Object* make_needle_gun(Object* parent) {
  Object* g = prefab_root(parent, "NeedleGun");
  g->tag = "NeedleGun";
  add_collider<eng::BoxCollider>(g, false)->set_size({1.0f, 0.82f, 1});
  draw_needle_gun(*renderer(g, kOrderHazard + 4));
  add_sound(g, "needle");
  // The muzzle: needles leave along its -x axis.
  child(g, "SpawnNeedles", {-1.25f, 0, 0});
  return g;
}

// ---------------------------------------------------------------------------------------
// Bird

Object* make_bird(Object* parent) {
  Object* b = prefab_root(parent, "Bird");
  b->tag = "Bird";
  auto* rb = b->add<eng::Rigidbody>();
  rb->set_use_gravity(false);
  rb->set_freeze_rotation(true);
  add_collider<eng::CircleCollider>(b, false)->set_radius(0.45f);
  add_collider<eng::CircleCollider>(b, true)->set_radius(0.6f);
  // The five pieces fly apart when the bird dies; each is drawn side-on like the tools.
  const char* names[5] = {"Body", "Head", "WingNear", "WingFar", "Tail"};
  const int orders[5] = {2, 3, 4, 0, 1};
  for (int i = 0; i < 5; ++i) {
    Object* piece = child(b, names[i]);
    piece->set_local_rotation(Quat::from_euler(0, -90, 0));
    draw_bird_piece(*renderer(piece, kOrderHazard + orders[i]), i);
    // The cry rides on the body, which outlives the bird by its 3.5 s of falling.
    if (i == 0) add_sound(piece, "bird");
  }
  // Wing beats, squashing the wings toward the body and back; they stop when it dies.
  auto* anim = b->add<eng::Animation>();
  anim->add_clip("fly", 0.32f, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}},
              {0.16f, {1, -0.35f, 1}, eng::Ease::InOut},
              {0.32f, {1, 1, 1}, eng::Ease::InOut}},
             "WingNear")
      .scale({{0, {1, 0.6f, 1}},
              {0.16f, {1, -0.2f, 1}, eng::Ease::InOut},
              {0.32f, {1, 0.6f, 1}, eng::Ease::InOut}},
             "WingFar");
  anim->add_clip("dead", 0.1f).scale({{0, {1, 1, 1}}}, "WingNear");
  anim->default_clip = "fly";
  anim->play_automatically = true;
  auto* animator = b->add<eng::Animator>();
  animator->transitions.push_back({"killed", true, "dead"});
  return b;
}

// ---------------------------------------------------------------------------------------
// Thunder clouds

namespace {

/// Draws the crackling bolt of a cloud's lightning along the aim of its emitter (child 0)
/// while the emitter is on. The emitter is turned toward the balloon, so its own plane
/// faces sideways; the bolt lives on the cloud, which always faces the camera.
class BoltFlicker : public eng::Behaviour<BoltFlicker> {
 public:
  eng::Ref<eng::ShapeRenderer> bolt;
  float reach = 30;  ///< as far as the lightning particles fly

  void update(float dt) override {
    eng::ShapeRenderer* r = bolt.get();
    Object* em = object()->child(0);
    if (!r) return;
    const bool on = em && em->active_in_hierarchy();
    for (eng::ShapePart& p : r->parts) p.visible = on;
    if (!on) return;
    next_ -= dt;
    if (next_ > 0) return;
    next_ = 0.05f;
    Vec3 dir = em->forward();
    dir.z = 0;
    dir = dir.normalized();
    if (dir.length() < 0.5f) return;
    const Vec3 from = em->position();
    float len = reach;
    if (auto hit = eng::physics().raycast(from, dir, reach)) len = hit->distance;
    const Vec3 local_from = object()->inverse_transform_point(from);
    const Vec2 d{dir.x, dir.y}, n{-dir.y, dir.x};
    const int segs = std::max(2, static_cast<int>(len / 1.1f));
    eng::Random& rnd = eng::rng();
    // Every layer (glow, body, core) follows one jagged path.
    std::vector<Vec2>& pts = r->parts.front().points;
    pts.resize(static_cast<size_t>(segs) + 1);
    for (int i = 0; i <= segs; ++i) {
      const float t = len * static_cast<float>(i) / static_cast<float>(segs);
      const float j = (i == 0 || i == segs) ? 0 : rnd.range_float(-0.4f, 0.4f);
      pts[static_cast<size_t>(i)] = Vec2{local_from.x, local_from.y} + d * t + n * j;
    }
    for (size_t k = 1; k < r->parts.size(); ++k) r->parts[k].points = pts;
    r->tint = Color{1, 1, 1, rnd.range_float(0.75f, 1.0f)};
  }

 private:
  float next_ = 0;
};

}  // namespace

Object* make_thunder_cloud(Object* parent, int variant) {
  Object* c = prefab_root(parent, "ThunderCloud" + std::to_string(variant + 1));
  // First child: the lightning emitter, switched on by the cloud after its aim.
  Object* bolt = child(c, "Lighting", {0, -0.5f, 0});
  bolt->set_active(false);
  auto* em = bolt->add<eng::ParticleEmitter>();
  em->direction = eng::ParticleEmitter::Direction::Forward;
  em->angle = 2;
  em->rate_over_time = 70;
  em->start_speed_min = em->start_speed_max = 28;
  em->lifetime_min = em->lifetime_max = 1.1f;
  em->start_size_min = 0.3f;
  em->start_size_max = 0.42f;
  em->end_size = 0.5f;
  em->start_color = rgb(255, 255, 235, 255);
  em->end_color = rgb(255, 236, 120, 140);
  em->collides = true;
  // Second child: where a cloud that aims at a fixed point (levels mode) aims, straight down
  // unless its level moves it.
  child(c, "Aim", {0, -4, 0});

  draw_thunder_cloud(*renderer(c, kOrderHazard + 6), variant);
  add_sound(c, "lightning");

  Object* shape = child(c, "Bolt");
  auto* br = renderer(shape, kOrderHazard + 7);
  br->add(stroke({{0, 0}, {0, -1}}, 0.42f, rgb(255, 240, 140, 110)));
  br->add(stroke({{0, 0}, {0, -1}}, 0.2f, rgb(255, 250, 200, 230)));
  br->add(stroke({{0, 0}, {0, -1}}, 0.08f, Color{1, 1, 1, 1}));
  for (eng::ShapePart& p : br->parts) p.visible = false;
  c->add<BoltFlicker>()->bolt = br;
  return c;
}

void set_lightning_reach(Object* cloud, float reach) {
  Object* bolt = cloud ? cloud->child(0) : nullptr;
  auto* em = bolt ? bolt->get<eng::ParticleEmitter>() : nullptr;
  if (!em || reach <= 0) return;
  em->lifetime_min = em->lifetime_max = reach / em->start_speed_max;
  if (auto* flicker = cloud->get<BoltFlicker>()) flicker->reach = reach;
}

// ---------------------------------------------------------------------------------------
// Black wall

Object* make_black_wall(Object* parent, const BlackWallDef& def) {
  const float length = def.length;
  Object* w = prefab_root(parent, def.name);
  w->tag = "BlackWall";
  add_collider<eng::BoxCollider>(w, false)->set_size({length, 0.8f, 1});
  draw_black_wall(*renderer(w, kOrderHazard), length);

  // The rare extra (last child): a second bar across, for a cross to get around.
  Object* extra = child(w, "CrossBar");
  extra->tag = "BlackWall";
  extra->set_local_rotation(Quat::from_euler(0, 0, 90));
  extra->set_active(false);
  add_collider<eng::BoxCollider>(extra, false)->set_size({length * 0.6f, 0.8f, 1});
  draw_black_wall(*renderer(extra, kOrderHazard + 1), length * 0.6f);
  return w;
}

// ---------------------------------------------------------------------------------------
// Saw

Object* make_saw(Object* parent) {
  Object* s = prefab_root(parent, "Saw");
  s->tag = "Saw";
  auto* rb = s->add<eng::Rigidbody>();
  rb->set_kinematic(true);  // moved by its own component, still meets other saws
  add_collider<eng::CircleCollider>(s, false)->set_radius(1.05f);
  add_collider<eng::CircleCollider>(s, true)->set_radius(1.25f);
  draw_saw(*renderer(s, kOrderHazard + 3));
  return s;
}

}  // namespace game::kit
