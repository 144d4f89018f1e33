#include "game/scenes/levels/level_prefabs.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "game/levels/CheckpointScript.h"
#include "game/levels/LMWindTrap.h"
#include "game/levels/LevelStartScript.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/catalogue.h"
#include "game/scenes/kit/render_orders.h"

namespace game::levels {

using eng::Object;
using kit::Field;
using kit::PrefabContext;
using kit::Values;
using K = kit::FieldKind;

namespace {

Object* make_star(const Values&, const PrefabContext& ctx) {
  Object* star = kit::prefab_root(ctx.parent, "Star");
  star->tag = "Star";
  kit::add_collider<eng::CircleCollider>(star, true)->set_radius(0.75f);
  // The picture twinkles; the trigger stays as it is.
  Object* picture = kit::child(star, "Picture");
  art::draw_star(*kit::renderer(picture, kit::kOrderHazard + 3));
  auto* twinkle = picture->add<eng::Animation>();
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
  kit::add_collider<eng::BoxCollider>(cp, true)->set_size(
      {v.number("width"), v.number("height"), 1});
  cp->add<CheckpointScript>();
  art::draw_checkpoint_pole(*kit::renderer(cp, kit::kOrderHazard - 2), v.number("width"));
  // Child 0 the flag, hanging down the pole until the balloon passes; child 1 the way it
  // flies once passed.
  Object* flag = kit::child(cp, "Flag", {0.08f, 1.25f, 0});
  flag->set_local_rotation(eng::Quat::from_euler(0, 0, -80));
  art::draw_checkpoint_flag(*kit::renderer(flag, kit::kOrderHazard - 1));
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
  const eng::Vec2 at = v.vec2("girl");
  art::draw_girl(*kit::renderer(kit::child(f, "Girl", {at.x, at.y, 0}), kit::kOrderHazard + 4));
  return f;
}

Object* make_wind_trap(const Values& v, const PrefabContext& ctx) {
  const eng::Vec2 size{v.number("width"), v.number("height")};
  Object* trap = kit::prefab_root(ctx.parent, "WindTrap");
  trap->tag = "WindTrap";
  kit::add_collider<eng::BoxCollider>(trap, true)->set_size({size.x, size.y, 1});
  trap->add<LMWindTrap>()->windForce = v.number("force");
  art::draw_wind_trap(*kit::renderer(trap, kit::kOrderWall + 1), size);
  // Streaks rising from its foot to its top.
  Object* puffs = kit::child(trap, "Streaks", {0, -size.y * 0.5f, 0});
  auto* em = puffs->add<eng::ParticleEmitter>();
  em->direction = eng::ParticleEmitter::Direction::Up;
  em->angle = 4;
  em->radius = size.x * 0.4f;
  em->rate_over_time = std::clamp(size.x * size.y * 0.8f, 4.0f, 40.0f);
  em->start_speed_min = 5;
  em->start_speed_max = 7;
  em->lifetime_min = em->lifetime_max = size.y / 6;
  em->start_size_min = 0.12f;
  em->start_size_max = 0.22f;
  em->end_size = 0.6f;
  em->start_color = eng::Color{1, 1, 1, 0.7f};
  em->end_color = eng::Color{0.85f, 0.95f, 1, 0};
  return trap;
}

Object* make_cloud(const Values& v, const PrefabContext& ctx) {
  Object* c = kit::prefab_root(ctx.parent, "Cloud");
  // Behind the play plane, so it drifts a little slower than the walls as the view moves.
  Object* puff = kit::child(c, "Puff", {0, 0, 6});
  const float k = v.number("size");
  puff->set_local_scale({k, k, k});
  art::draw_cloud(*kit::renderer(puff, kit::kOrderFar), v.number("alpha"));
  return c;
}

Object* make_vane(const Values& v, const PrefabContext& ctx) {
  Object* vane = kit::prefab_root(ctx.parent, "Vane");
  const float k = v.number("size");
  Object* pole = kit::child(vane, "Pole", {0, 0, 0.5f});
  pole->set_local_scale({k, k, k});
  art::draw_vane_pole(*kit::renderer(pole, kit::kOrderWall + 1));
  // The arrow on top turns about its own up axis, as a weathervane in the wind.
  Object* arrow = kit::child(pole, "Arrow", {0, 1.1f, 0});
  art::draw_sign_arrow(*kit::renderer(arrow, kit::kOrderWall + 2));
  arrow->set_local_scale({0.6f, 0.6f, 0.6f});
  arrow->add<LevelStartScript>();
  return vane;
}

Object* make_arrow(const Values& v, const PrefabContext& ctx) {
  Object* a = kit::prefab_root(ctx.parent, "Arrow");
  Object* paint = kit::child(a, "Paint", {0, 0, 0.5f});
  const float k = v.number("size");
  paint->set_local_scale({k, k, k});
  art::draw_sign_arrow(*kit::renderer(paint, kit::kOrderWall + 1));
  return a;
}

}  // namespace

void register_level_prefabs() {
  kit::Catalogue& c = kit::prefabs();
  if (c.find("Star")) return;
  c.add({"Star",
         "A star to collect; a level holds at most three.",
         {},
         make_star,
         {{"type", "Star"}, {"x", 0}, {"y", 6}}});
  c.add({"Checkpoint",
         "A flag the balloon passes; a continue starts from the last one passed. Its name "
         "goes in the level's checkpoint list.",
         {{"width", K::Number, false, 3.5, 0.5, 50, "of the trigger, across the way"},
          {"height", K::Number, false, 3, 0.5, 50, "of the trigger"}},
         make_checkpoint,
         {{"type", "Checkpoint"}, {"name", "Checkpoint1"}, {"x", 0}, {"y", 12}}});
  c.add({"Finish",
         "The girl waiting for the balloon: the balloon wins the level as it reaches the zone "
         "around her.",
         {{"width", K::Number, false, 4, 1, 50, "of the goal zone"},
          {"height", K::Number, false, 3.2, 1, 50, "of the goal zone"},
          {"girl", K::Vec2, false, nlohmann::json::array({0, 0}), -25, 25,
           "where she stands, from the zone's middle (her feet 1.3 below)"}},
         make_finish,
         {{"type", "Finish"}, {"x", 0}, {"y", 24}, {"width", 6}, {"girl", {-1.5, 0}}}});
  c.add({"WindTrap",
         "A column of wind that pushes the balloon along its up axis (turn it with rotation).",
         {{"width", K::Number, false, 2, 0.5, 50, "world units"},
          {"height", K::Number, false, 6, 0.5, 50, "world units"},
          {"force", K::Number, false, 6, -100, 100, "continuous force while inside"}},
         make_wind_trap,
         {{"type", "WindTrap"}, {"x", 3}, {"y", 10}, {"force", 8}}});
  c.add({"Cloud",
         "A soft cloud far behind the level.",
         {{"size", K::Number, false, 1, 0.2, 10, "scale"},
          {"alpha", K::Number, false, 0.22, 0, 1, "how much it shows"}},
         make_cloud,
         {{"type", "Cloud"}, {"x", -3}, {"y", 15}, {"size", 1.5}}});
  c.add({"Vane",
         "A weathervane turning on its pole, standing on a wall.",
         {{"size", K::Number, false, 1, 0.2, 10, "scale"}},
         make_vane,
         {{"type", "Vane"}, {"x", -4}, {"y", 8}}});
  c.add({"Arrow",
         "A hint painted on the level, pointing along +x (turn it with rotation).",
         {{"size", K::Number, false, 1, 0.2, 10, "scale"}},
         make_arrow,
         {{"type", "Arrow"}, {"x", 2}, {"y", 4}, {"rotation", 90}}});
}

}  // namespace game::levels
