/*
 * Turns the fields of an object in a level file into a working scene object, and describes those
 * fields to the catalogue. Each type pairs a table of fields, with their defaults and ranges, with
 * a function that builds the object and an example entry. A build function makes a root under the
 * context's parent, then adds colliders, painted children and the script that drives it, reading
 * its numbers from Values. Four hazards start instead as objects of the kit, which the functions
 * here repaint, retune and give a level script. Nothing is built while the types are registered;
 * add_level_prefabs only hands the descriptions over.
 */
#include "game/scenes/levels/level_prefabs.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/physics/rigidbody.h"
#include "game/levels/CheckpointScript.h"
#include "game/levels/LMBirdCtrl.h"
#include "game/levels/LMCloudTrap.h"
#include "game/levels/LMLightAttack.h"
#include "game/levels/LMNeedle.h"
#include "game/levels/LMNeedleEjectios.h"
#include "game/levels/LMSaw.h"
#include "game/levels/LMWindTrap.h"
#include "game/levels/LevelStartScript.h"
#include "game/levels/SpawnTraps.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/catalogue.h"
#include "game/scenes/kit/hazards.h"
#include "game/scenes/kit/render_orders.h"

namespace game::levels {

using eng::Object;
using kit::Field;
using kit::PrefabContext;
using kit::Values;
using K = kit::FieldKind;

namespace {

// The root carries the tag and a trigger of radius 0.75, while the picture is a child, so that the
// animation below scales and turns the picture alone.
Object* make_star(const Values&, const PrefabContext& ctx) {
  Object* star = kit::prefab_root(ctx.parent, "Star");
  star->tag = "Star";
  kit::add_collider<eng::CircleCollider>(star, true)->set_radius(0.75f);
  // The picture twinkles; the trigger stays as it is.
  Object* picture = kit::child(star, "Picture");
  art::draw_star(*kit::renderer(picture, kit::kOrderHazard + 3));
  auto* twinkle = picture->add<eng::Animation>();
  // The last key repeats the first, at scale 1 and -6 degrees, so the loop restarts without a
  // jump. The other extreme lies halfway, at 0.8 seconds.
  twinkle->add_clip("twinkle", 1.6f, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}},
              {0.8f, {1.12f, 1.12f, 1}, eng::Ease::InOut},
              {1.6f, {1, 1, 1}, eng::Ease::InOut}})
      .rotation({{0, {0, 0, -6}},
                 {0.8f, {0, 0, 6}, eng::Ease::InOut},
                 {1.6f, {0, 0, -6}, eng::Ease::InOut}});
  twinkle->play_automatically = true;
  return star;
}

Object* make_checkpoint(const Values& v, const PrefabContext& ctx) {
  Object* cp = kit::prefab_root(ctx.parent, "Checkpoint");
  cp->tag = "Checkpoint";
  // A trigger, so the balloon flies through it. The same width goes to the pole's drawing below,
  // which keeps the picture in line with the zone.
  kit::add_collider<eng::BoxCollider>(cp, true)->set_size(
      {v.number("width"), v.number("height"), 1});
  cp->add<CheckpointScript>();
  art::draw_checkpoint_pole(*kit::renderer(cp, kit::kOrderHazard - 2), v.number("width"));
  // Child 0 the flag, hanging down the pole until the balloon passes; child 1 the way it
  // flies once passed.
  Object* flag = kit::child(cp, "Flag", {0.08f, 1.25f, 0});
  // Turned 80 degrees clockwise, the flag hangs almost straight down.
  flag->set_local_rotation(eng::Quat::from_euler(0, 0, -80));
  art::draw_checkpoint_flag(*kit::renderer(flag, kit::kOrderHazard - 1));
  // Has no renderer and shows nothing: it only marks a pose, at the flag's own place but without
  // the turn.
  kit::child(cp, "FlagRaised", {0.08f, 1.25f, 0});
  return cp;
}

Object* make_finish(const Values& v, const PrefabContext& ctx) {
  const eng::Vec2 size{v.number("width"), v.number("height")};
  Object* f = kit::prefab_root(ctx.parent, "Finish");
  f->tag = "Finish";
  kit::add_collider<eng::BoxCollider>(f, true)->set_size({size.x, size.y, 1});
  // The goal zone shows as a faint glow; the girl stands in it where the level puts her.
  art::draw_goal_zone(*kit::renderer(f, kit::kOrderWall + 1), size);
  // The girl gets no collider here, so moving her leaves the goal zone where it is. In the example
  // below, a zone 6 wide at x = 0 has her standing at x = -1.5.
  const eng::Vec2 at = v.vec2("girl");
  art::draw_girl(*kit::renderer(kit::child(f, "Girl", {at.x, at.y, 0}), kit::kOrderHazard + 4));
  return f;
}

Object* make_wind_trap(const Values& v, const PrefabContext& ctx) {
  const eng::Vec2 size{v.number("width"), v.number("height")};
  Object* trap = kit::prefab_root(ctx.parent, "WindTrap");
  trap->tag = "WindTrap";
  kit::add_collider<eng::BoxCollider>(trap, true)->set_size({size.x, size.y, 1});
  // The force belongs to the root, which also carries the trigger; the streaks below are only for
  // show.
  trap->add<LMWindTrap>()->windForce = v.number("windForce");
  art::draw_wind_trap(*kit::renderer(trap, kit::kOrderWall + 1), size);
  // Streaks rising from its foot to its top.
  Object* puffs = kit::child(trap, "Streaks", {0, -size.y * 0.5f, 0});
  auto* em = puffs->add<eng::ParticleEmitter>();
  em->direction = eng::ParticleEmitter::Direction::Up;
  em->angle = 4;
  // At 0.4 of the width the streaks start a little inside the column's sides: 0.8 from the middle
  // when the column is 2 wide.
  em->radius = size.x * 0.4f;
  // The rate grows with the area, so a larger column looks as dense: 2 by 6 gives 9.6 a second.
  // The clamp keeps the smallest columns visible at 4 and stops a 50 by 50 one, which would ask
  // for 2000, at 40.
  em->rate_over_time = std::clamp(size.x * size.y * 0.8f, 4.0f, 40.0f);
  em->start_speed_min = 5;
  em->start_speed_max = 7;
  // The divisor 6 is the middle of the speeds 5 to 7, so an average streak dies just as it reaches
  // the top. In a column 6 high it lives 1 second and rises 5 to 7 units. Change the speeds and
  // this must follow.
  em->lifetime_min = em->lifetime_max = size.y / 6;
  em->start_size_min = 0.12f;
  em->start_size_max = 0.22f;
  em->end_size = 0.6f;
  em->start_color = eng::Color{1, 1, 1, 0.7f};
  // Ends at alpha 0, so streaks fade out instead of vanishing at the end of their lives.
  em->end_color = eng::Color{0.85f, 0.95f, 1, 0};
  return trap;
}

// Pure scenery: it gets no collider and no script.
Object* make_cloud(const Values& v, const PrefabContext& ctx) {
  Object* c = kit::prefab_root(ctx.parent, "Cloud");
  // Behind the play plane, so it drifts a little slower than the walls as the view moves.
  Object* puff = kit::child(c, "Puff", {0, 0, 6});
  const float k = v.number("size");
  // The scale goes on the child, not on the root. Scaling the root would stretch the child's depth
  // as well: a cloud of size 1.5 would sit 9 behind instead of 6 and drift differently.
  puff->set_local_scale({k, k, k});
  art::draw_cloud(*kit::renderer(puff, kit::kOrderFar), v.number("alpha"));
  return c;
}

Object* make_vane(const Values& v, const PrefabContext& ctx) {
  Object* vane = kit::prefab_root(ctx.parent, "Vane");
  const float k = v.number("size");
  Object* pole = kit::child(vane, "Pole", {0, 0, 0.5f});
  // The arrow is a child of the pole and takes on this scale. At size 2 it sits 2.2 up and its own
  // 0.6 becomes 1.2, so the two keep their proportions.
  pole->set_local_scale({k, k, k});
  art::draw_vane_pole(*kit::renderer(pole, kit::kOrderWall + 1));
  // The arrow on top turns about its own up axis, as a weathervane in the wind.
  Object* arrow = kit::child(pole, "Arrow", {0, 1.1f, 0});
  art::draw_sign_arrow(*kit::renderer(arrow, kit::kOrderWall + 2));
  arrow->set_local_scale({0.6f, 0.6f, 0.6f});
  // Placed on the arrow and not on the root, so the pole stays still.
  arrow->add<LevelStartScript>();
  return vane;
}

Object* make_arrow(const Values& v, const PrefabContext& ctx) {
  Object* a = kit::prefab_root(ctx.parent, "Arrow");
  // Half a unit behind the play plane, like the vane's pole, and without a collider, so the
  // balloon passes in front of it.
  Object* paint = kit::child(a, "Paint", {0, 0, 0.5f});
  const float k = v.number("size");
  paint->set_local_scale({k, k, k});
  art::draw_sign_arrow(*kit::renderer(paint, kit::kOrderWall + 1));
  return a;
}

// ---------------------------------------------------------------------------------------
// Hazards

// A saw of the kit made a level saw: its disc painted by LMSaw, its spin and patrol.
void make_level_saw(Object* saw, const Values& v) {
  // The kit has already painted this saw. Its parts are dropped first, so the level's picture
  // replaces the old one instead of lying over it.
  if (auto* r = saw->get<eng::ShapeRenderer>()) {
    r->parts.clear();
    art::draw_saw(*r, true);
  }
  // These six fields are the ones extend_saw declares. make_spawn_traps calls this function with a
  // hand-made set, so a field added here has to be added there too.
  auto* s = saw->add<LMSaw>();
  s->move = v.boolean("move");
  s->horizontal = v.boolean("horizontal");
  s->randomRotate = v.boolean("randomRotate");
  s->moveSpeed = v.number("moveSpeed");
  s->rotateSpeed = v.number("rotateSpeed");
  s->distance = v.number("distance");
}

// A bird of the kit made a level bird. Its body is moved by LMBirdCtrl alone: kinematic, so
// walls do not shove it off its line, and it still meets the balloon.
void make_level_bird(Object* bird, const Values& v) {
  if (auto* rb = bird->get<eng::Rigidbody>()) rb->set_kinematic(true);
  auto* b = bird->add<LMBirdCtrl>();
  b->move = v.boolean("move");
  b->moveSpeed = v.number("moveSpeed");
  b->distance = v.number("distance");
  // Given, the heading turns the bird to face it (its tilt kept); left out, it is the one
  // the bird faces.
  const nlohmann::json& fields = v.object();
  // Looked up in the raw fields because the default of angle is null: a missing or null value must
  // stay different from a real heading of 0. The number check sends both to the branch that uses
  // left.
  const auto angle = fields.find("angle");
  if (angle != fields.end() && angle->is_number()) {
    b->angle = angle->get<float>();
    // This replaces the whole rotation, so the tilt has to be put in again. The yaw is applied
    // first and the tilt after it: with angle 270 and rotation 10 the bird turns to face -x and is
    // then tipped 10 degrees about z.
    bird->set_local_rotation(eng::Quat::from_euler(0, 0, v.number("rotation")) *
                             eng::Quat::from_euler(0, b->angle, 0));
  } else {
    // The bird's rotation is left alone here; only the heading is recorded, 270 for -x or 90 for
    // +x.
    b->angle = v.boolean("left") ? 270.0f : 90.0f;
  }
}

// The small needle of a level gun's volley: the kit's volley needle, its tip tagged
// "LMSmallNeedle" (a trigger that bursts the balloon) and a solid shaft, so that a volley's
// needles jostle apart as they leave the muzzle together and land on what they meet.
Object* small_needle_template() {
  // Made without a parent, as a template for the gun to copy and not as part of the level.
  Object* n = kit::make_needle(nullptr);
  n->name = "LMSmallNeedle";
  n->tag = "LMSmallNeedle";
  // The tip is an object of its own with its own tag, so renaming the root's tag does not reach
  // it.
  if (Object* edge = n->child(0)) edge->tag = "LMSmallNeedle";
  kit::add_collider<eng::BoxCollider>(n, false)->set_size({0.14f, 1.0f, 1});
  return n;
}

Object* make_needle(const Values& v, const PrefabContext& ctx) {
  // The kit's volley needle, big and still: a kinematic body that patrols, a solid shaft to
  // bump into and a solid tip that bursts.
  Object* n = kit::make_needle(ctx.parent);
  // The level's needle is in play from the start, so it is switched on here; small_needle_template
  // makes no such call for its template.
  n->set_active(true);
  n->tag = "Needle";
  const float k = v.number("size");
  // The root itself is scaled, so picture and tip grow together. At scale 1 the needle is 1.6
  // long, so the default of 2 makes it 3.2.
  n->set_local_scale({k, k, k});
  if (auto* rb = n->get<eng::Rigidbody>()) {
    rb->set_kinematic(true);
    rb->set_use_gravity(false);
  }
  kit::add_collider<eng::BoxCollider>(n, false)->set_size({0.14f, 0.9f, 1});
  // The small needle's tip stays a trigger; this one is made solid, so the balloon meets it as a
  // collision instead of passing into it.
  if (Object* edge = n->child(0))
    if (auto* tip = edge->get<eng::CircleCollider>()) tip->set_trigger(false);
  auto* c = n->add<LMNeedle>();
  c->move = v.boolean("move");
  c->horizontal = v.boolean("horizontal");
  c->moveSpeed = v.number("moveSpeed");
  c->distance = v.number("distance");
  return n;
}

Object* make_spawn_traps(const Values& v, const PrefabContext& ctx) {
  Object* sp = kit::prefab_root(ctx.parent, "SpawnTraps");
  auto* s = sp->add<SpawnTraps>();
  // Only the number of places is set; no saw is made here. The field's range of 0 to 30 keeps the
  // count from being negative, which the cast would turn into a huge size.
  s->Saw.resize(static_cast<size_t>(v.integer("Saw")));

  // The templates the spawner copies: a spinning saw and a bird that crosses the level.
  Object* saw = kit::make_saw(nullptr);
  // The saws stay where they are scattered, and with randomRotate on the spin is drawn at random,
  // so the zero rotateSpeed does not matter.
  nlohmann::json saw_fields = {{"move", false},  {"horizontal", true}, {"randomRotate", true},
                               {"moveSpeed", 0}, {"rotateSpeed", 0},   {"distance", 0}};
  make_level_saw(saw, Values(saw_fields));
  const float k = v.number("sawSize");
  // Set on the template, so that sawSize has to be applied only once.
  saw->set_local_scale({k, k, k});
  s->SawTemplate = saw;
  // Goes through make_level_bird as a placed bird does. No angle is given, so the template is not
  // turned.
  Object* bird = kit::make_bird(nullptr);
  make_level_bird(bird, Values(nlohmann::json{{"move", true},
                                              {"moveSpeed", v.number("birdSpeed")},
                                              {"distance", v.number("birdDistance")}}));
  s->BirdTemplate = bird;

  // The limits are children of the spawner, so the box moves with it. They are signed offsets: a
  // spawner at y = 20 with the defaults 5 and -5 covers y from 15 to 25, and a lower limit has to
  // be negative to lie below it.
  s->UpLimit = kit::child(sp, "UpLimit", {0, v.number("UpLimit"), 0});
  s->DownLimit = kit::child(sp, "DownLimit", {0, v.number("DownLimit"), 0});
  s->LeftLimit = kit::child(sp, "LeftLimit", {v.number("LeftLimit"), 0, 0});
  s->RightLimit = kit::child(sp, "RightLimit", {v.number("RightLimit"), 0, 0});
  return sp;
}

// A level saw patrols.
void extend_saw(kit::Catalogue& c) {
  // Each row gives the default, then the lowest and highest value accepted, then the help text.
  // The limits of a Bool row have no number to bound.
  c.extend(
      "Saw",
      {{"move", K::Bool, false, false, -1e6, 1e6, "patrols (it always spins)"},
       {"horizontal", K::Bool, false, true, -1e6, 1e6,
        "patrols along the world x axis, else along y"},
       {"randomRotate", K::Bool, false, false, -1e6, 1e6,
        "a random spin from -360 to 359 degrees a second instead of rotateSpeed"},
       {"moveSpeed", K::Number, false, 2, -50, 50,
        "units a second; its sign is the way it goes first"},
       {"rotateSpeed", K::Number, false, -240, -2000, 2000, "degrees a second, counter-clockwise"},
       {"distance", K::Number, false, 4, 0, 100, "length of the patrol, units"}},
      make_level_saw, {{"type", "Saw"}, {"x", -3}, {"y", 14}, {"move", true}, {"distance", 6}});
}

// A level bird patrols, on a heading of its own.
void extend_bird(kit::Catalogue& c) {
  // The null default of angle is what lets make_level_bird tell a heading that was left out from
  // one that was given. Any number here would override left.
  c.extend(
      "Bird",
      {{"move", K::Bool, false, true, -1e6, 1e6, "patrols (else it hangs flapping)"},
       {"moveSpeed", K::Number, false, 3, 0, 50, "units a second along its heading"},
       {"distance", K::Number, false, 6, 0, 100,
        "length of a leg: there it turns about at 180 degrees a second"},
       {"angle", K::Number, false, nullptr, -3600, 3600,
        "heading yaw, degrees: 90 faces +x, 270 faces -x; given, it faces so (else as left says)"}},
      make_level_bird, {{"type", "Bird"}, {"x", 3}, {"y", 18}, {"left", true}, {"distance", 8}});
}

// A level gun fires volleys of small needles.
void extend_needle_gun(kit::Catalogue& c) {
  c.extend("NeedleGun",
           {{"force", K::Number, false, 10, 0, 100,
             "impulse on each needle along the muzzle's way (a needle weighs 1)"}},
           [](Object* g, const Values& v) {
             // As with the saw, the kit's picture is cleared before the level's is painted.
             if (auto* r = g->get<eng::ShapeRenderer>()) {
               r->parts.clear();
               art::draw_needle_gun(*r, true);
             }
             auto* gun = g->add<LMNeedleEjectios>();
             // An impulse divided by a weight of 1 is the speed gained, so the example's force of
             // 8 sends a needle off at 8 units a second.
             gun->force = v.number("force");
             // Each gun makes its own template, so changing one gun's needle does not touch
             // another's.
             gun->needleTemplate = small_needle_template();
             // The kit gun's first child is taken as the muzzle, so this depends on the order in
             // which the kit adds its children.
             gun->SpawnNeedles = g->child(0);
           },
           {{"type", "NeedleGun"}, {"x", 7}, {"y", 12}, {"rotation", -20}, {"force", 8}});
}

// A level cloud strikes where it aims.
void extend_thunder_cloud(kit::Catalogue& c) {
  c.extend("ThunderCloud",
           {{"aim", K::Vec2, false, nlohmann::json::array({0, -4}), -100, 100,
             "the point its lightning strikes toward, from the cloud"},
            {"reach", K::Number, false, 12, 1, 40, "how far the lightning reaches, units"}},
           [](Object* cloud, const Values& v) {
             const eng::Vec2 aim = v.vec2("aim");
             // Child 1 is the aim point and child 0 the bolt. The point is local to the cloud: in
             // the example a cloud at (-4, 22) with aim (3, -6) strikes toward (-1, 16).
             if (Object* point = cloud->child(1)) point->set_local_position({aim.x, aim.y, 0});
             // Reach is independent of the aim point's distance. In the example the point lies
             // about 6.7 away and the reach is 10.
             kit::set_lightning_reach(cloud, v.number("reach"));
             if (Object* bolt = cloud->child(0)) bolt->add<LMLightAttack>();
             cloud->add<LMCloudTrap>();
           },
           {{"type", "ThunderCloud"}, {"x", -4}, {"y", 22}, {"aim", {3, -6}}, {"reach", 10}});
}

// Unlike a saw, which patrols along the world's axes, a needle patrols along its own, so rotation
// turns its path too. In the example, rotation 90 points the tip to +x, and with horizontal left
// at true it patrols along the world's x.
kit::PrefabType needle_type() {
  return {"Needle",
          "A big needle; its tip bursts the balloon, its shaft only bumps it. It points down "
          "(turn it with rotation) and may patrol.",
          {{"move", K::Bool, false, false, -1e6, 1e6, "patrols"},
           {"horizontal", K::Bool, false, true, -1e6, 1e6,
            "patrols along its length (its up axis), else across it (its right axis)"},
           {"moveSpeed", K::Number, false, 2, -50, 50,
            "units a second; its sign is the way it goes first"},
           {"distance", K::Number, false, 3, 0, 100, "length of the patrol, units"},
           {"size", K::Number, false, 2, 0.5, 6, "scale: 1 is a volley needle, 1.6 long"}},
          make_needle,
          {{"type", "Needle"}, {"x", 4}, {"y", 9}, {"rotation", 90}, {"move", true}}};
}

// The default birdDistance of 16 is the gap between the two starting sides, x = -8 and 8; at the
// default speed of 4 a crossing takes 4 seconds. The times in the text are written by hand and
// must be kept in step with the spawner.
kit::PrefabType spawn_traps_type() {
  return {"SpawnTraps",
          "Scatters saws at random over a box at the start, and from 14 to 22 s on sends a "
          "bird across the level from x = 8 or -8 every 30 to 53 s.",
          {{"Saw", K::Integer, false, 3, 0, 30, "how many saws it scatters"},
           {"UpLimit", K::Number, false, 5, -200, 200, "top of the box, above the spawner"},
           {"DownLimit", K::Number, false, -5, -200, 200, "bottom of the box, from the spawner"},
           {"LeftLimit", K::Number, false, -6, -200, 200, "left side of the box"},
           {"RightLimit", K::Number, false, 6, -200, 200, "right side of the box"},
           {"sawSize", K::Number, false, 0.8, 0.2, 5, "scale of its saws"},
           {"birdSpeed", K::Number, false, 4, 0, 50, "units a second"},
           {"birdDistance", K::Number, false, 16, 0, 100,
            "a bird's leg before it turns back: 16 crosses the level"}},
          make_spawn_traps,
          {{"type", "SpawnTraps"}, {"x", 0}, {"y", 20}, {"Saw", 4}}};
}

// The hazards: levels mode's behaviour on the kit's, and its own needle and spawner.
void add_hazards(kit::Catalogue& c) {
  extend_saw(c);
  extend_bird(c);
  extend_needle_gun(c);
  extend_thunder_cloud(c);
  c.add(needle_type());
  c.add(spawn_traps_type());
}

}  // namespace

namespace {

// The table is empty because it holds only a type's own fields. Position, name and rotation appear
// in the examples here without a row in any table. The three in the text repeats kMaxStars by
// hand, so the two change together.
kit::PrefabType star_type() {
  return {"Star",
          "A star to collect; a level holds at most three.",
          {},
          make_star,
          {{"type", "Star"}, {"x", 0}, {"y", 6}}};
}

kit::PrefabType checkpoint_type() {
  return {"Checkpoint",
          "A flag the balloon passes; a continue starts from the last one passed. Its name "
          "goes in the level's checkpoint list.",
          {{"width", K::Number, false, 3.5, 0.5, 50, "of the trigger, across the way"},
           {"height", K::Number, false, 3, 0.5, 50, "of the trigger"}},
          make_checkpoint,
          {{"type", "Checkpoint"}, {"name", "Checkpoint1"}, {"x", 0}, {"y", 12}}};
}

kit::PrefabType finish_type() {
  return {"Finish",
          "The girl waiting for the balloon: the balloon wins the level as it reaches the zone "
          "around her.",
          {{"width", K::Number, false, 4, 1, 50, "of the goal zone"},
           {"height", K::Number, false, 3.2, 1, 50, "of the goal zone"},
           {"girl", K::Vec2, false, nlohmann::json::array({0, 0}), -25, 25,
            "where she stands, from the zone's middle (her feet 1.3 below)"}},
          make_finish,
          {{"type", "Finish"}, {"x", 0}, {"y", 24}, {"width", 6}, {"girl", {-1.5, 0}}}};
}

kit::PrefabType wind_trap_type() {
  return {"WindTrap",
          "A column of wind that pushes the balloon along its up axis (turn it with rotation).",
          {{"width", K::Number, false, 2, 0.5, 50, "world units"},
           {"height", K::Number, false, 6, 0.5, 50, "world units"},
           {"windForce", K::Number, false, 6, -100, 100, "continuous force while inside"}},
          make_wind_trap,
          {{"type", "WindTrap"}, {"x", 3}, {"y", 10}, {"windForce", 8}}};
}

kit::PrefabType cloud_type() {
  return {"Cloud",
          "A soft cloud far behind the level.",
          {{"size", K::Number, false, 1, 0.2, 10, "scale"},
           {"alpha", K::Number, false, 0.22, 0, 1, "how much it shows"}},
          make_cloud,
          {{"type", "Cloud"}, {"x", -3}, {"y", 15}, {"size", 1.5}}};
}

kit::PrefabType vane_type() {
  return {"Vane",
          "A weathervane turning on its pole, standing on a wall.",
          {{"size", K::Number, false, 1, 0.2, 10, "scale"}},
          make_vane,
          {{"type", "Vane"}, {"x", -4}, {"y", 8}}};
}

// The example's rotation of 90 turns the arrow from +x to straight up.
kit::PrefabType arrow_type() {
  return {"Arrow",
          "A hint painted on the level, pointing along +x (turn it with rotation).",
          {{"size", K::Number, false, 1, 0.2, 10, "scale"}},
          make_arrow,
          {{"type", "Arrow"}, {"x", 2}, {"y", 4}, {"rotation", 90}}};
}

}  // namespace

// Elements of a braced list are const and cannot be moved from, so the loop copies each type into
// t and moves that copy into the catalogue.
void add_level_prefabs(kit::Catalogue& c) {
  for (kit::PrefabType t : {star_type(), checkpoint_type(), finish_type(), wind_trap_type(),
                            cloud_type(), vane_type(), arrow_type()})
    c.add(std::move(t));
  add_hazards(c);
}

}  // namespace game::levels
