#include "game/scenes/kit/tool.h"

#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/render/shape.h"
#include "game/endless/PropellerCtrl.h"
#include "game/endless/PropellerForce.h"
#include "game/endless/SetToolMeshColor.h"
#include "game/endless/WindFlowManager.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/render_orders.h"

namespace game::kit {

using eng::Color;
using eng::Object;
using eng::Quat;
using eng::Vec3;

namespace {

// A tool turns so that its forward axis (+z) points at the balloon. Its wind zone is a box
// along that axis whose object faces back at the tool, so that windFlowDirection 1 pushes
// the balloon away and -1 pulls it in. The wind grows with the distance from the zone's
// origin: pushers put the origin two units beyond the far end, so the push is strongest at
// the nozzle and at the edge still about matches the lift the balloon gives up in the wind
// (a push from below never slows the climb); the hoover puts it a little way out, so the
// balloon is drawn to hover just in front of the nozzle instead of being swallowed.

struct ToolShape {
  float reach;       // far end of the wind zone from the tool's grip
  float width;       // across the wind
  float origin;      // distance of the zone's origin along the axis
  int direction;     // windFlowDirection
  float nozzle;      // where the nozzle is, along the axis
  Color puff_start;  // wind particles
  Color puff_end;
  float blade_at;  // bladed tools: blade disc position along the axis
  float blade_up;
  float blade_turn;  // disc turned about the tool's up axis: 145 shows a fan's face at
                     // three quarters; 0 leaves the blower's side intake facing the camera
};

// Shop order: fan, hair dryer, hoover, blower, heat gun. Longer reach means a stronger push
// at the nozzle (WindForce × distance to the origin). Puffs leave the nozzle bright and
// deepen to a thin shade of the tool's colour as they spread: the bright start reads on
// deep skies, the deep end on pale skies and clouds, and at alpha 0.45 or less where they
// meet the balloon they never hide it. The hoover's come the other way.
const ToolShape kToolShapes[art::kToolKinds] = {
    {6.5f, 3.4f, 8.5f, 1, 1.0f, Color{1, 1, 1, 0.95f}, Color{0.1f, 0.25f, 0.7f, 0.45f}, 0.42f,
     0.12f, 145},
    {7.5f, 2.6f, 9.5f, 1, 1.35f, Color{1, 0.95f, 0.98f, 0.95f}, Color{0.55f, 0.1f, 0.4f, 0.45f}, 0,
     0, 0},
    {7.0f, 3.0f, 2.6f, -1, 1.6f, Color{0.1f, 0.25f, 0.7f, 0.4f}, Color{1, 1, 1, 0.9f}, 0, 0, 0},
    {9.0f, 2.6f, 11.0f, 1, 1.7f, Color{1, 1, 1, 0.95f}, Color{0.04f, 0.3f, 0.14f, 0.45f}, -0.35f,
     0.0f, 0},
    {8.0f, 2.4f, 10.0f, 1, 1.5f, Color{1, 0.85f, 0.5f, 0.95f}, Color{0.48f, 0.07f, 0.03f, 0.45f}, 0,
     0, 0},
};

}  // namespace

Object* make_tool_model(Object* parent, int kind, float scale) {
  const ToolShape& t = kToolShapes[kind];
  Object* model = child(parent, "Model");
  model->set_local_scale({scale, scale, scale});
  auto* mesh = renderer(model, kOrderTool);
  art::draw_tool(*mesh, kind);
  mesh->material = eng::Material::make({1, 1, 1, 1});
  for (eng::ShapePart& p : mesh->parts)
    if (p.material_use == eng::MaterialUse::Replace) p.material_use = eng::MaterialUse::Multiply;
  if (art::tool_has_blades(kind)) {
    Object* guard = child(model, "Guard", {t.blade_at, t.blade_up, 0});
    guard->set_local_rotation(Quat::from_euler(0, t.blade_turn, 0));
    art::draw_blade_guard(*renderer(guard, kOrderTool + 2), kind);
    Object* blades = child(model, "Blades", {t.blade_at, t.blade_up, 0});
    blades->set_local_rotation(Quat::from_euler(0, t.blade_turn, 0));
    art::draw_blades(*renderer(blades, kOrderTool + 1), kind);
  }
  return model;
}

namespace {

constexpr float kCatchRadius = 0.7f;    // the trigger that kills birds and collects coins
constexpr float kPushZoneStart = 0.5f;  // a pusher's wind starts this far ahead of the grip
constexpr float kStreakLength = 0.9f, kStreakStep = 1.6f;  // the reach's streaks, units
constexpr float kPuffSpeedMin = 9, kPuffSpeedMax = 12;     // units a second

// Where the wind zone of tool shape `t` begins along its axis: a pusher's just ahead of the
// grip; the hoover's at its origin, so the balloon it draws in is let go there and hovers
// instead of being pulled into the nozzle.
float wind_start(const ToolShape& t) { return t.direction < 0 ? t.origin : kPushZoneStart; }

// Child 0: the wind zone, on only while the finger is down.
Object* make_wind_zone(Object* tool, const ToolShape& t, const ToolDef& def) {
  Object* zone = child(tool, "Wind", {0, 0, t.origin});
  zone->tag = "Wind";
  zone->set_local_rotation(Quat::from_euler(0, 180, 0));  // faces back at the tool
  zone->set_active(false);
  zone->add<PropellerForce>()->windForce = def.wind_force;
  zone->add<WindFlowManager>()->windFlowDirection = t.direction;
  auto* box = add_collider<eng::BoxCollider>(zone, true);
  const float from = wind_start(t);
  box->set_size({1, t.width, t.reach - from});
  // Zone-local +z runs back toward the tool.
  box->set_center({0, 0, t.origin - (from + t.reach) * 0.5f});
  return zone;
}

// The wind's reach, drawn on the zone so it shows while it blows: a faint band as long as the
// wind carries, crossed by streaks along the way it goes (lines, never round puffs a player
// could take for bubbles), pale with a dark edge to read on light and dark skies.
void draw_wind_reach(Object* zone, const ToolShape& t) {
  Object* reach = child(zone, "WindReach");
  reach->set_local_rotation(Quat::from_euler(0, 90, 0));  // its x runs along the tool's forward
  auto* r = renderer(reach, kOrderTool - 3);
  const float a = wind_start(t) - t.origin, b = t.reach - t.origin, mid = (a + b) * 0.5f;
  eng::ShapePart& band =
      r->add(art::box({b - a, t.width}, t.width * 0.3f, Color{1, 1, 1, 0.16f}, {mid, 0}));
  band.gradient = true;
  band.color2 = Color{1, 1, 1, 0.03f};
  band.gradient_angle = t.direction < 0 ? 180 : 0;
  band.outline_color = Color{0.1f, 0.14f, 0.32f, 0.22f};
  band.outline_width = 0.04f;
  // Three rows of streaks, each row starting a little further along.
  for (int k = -1; k <= 1; ++k) {
    const float y = static_cast<float>(k) * t.width * 0.28f;
    for (float x = a + 0.3f + 0.35f * static_cast<float>(k + 1); x + kStreakLength < b;
         x += kStreakStep) {
      r->add(
          art::stroke({{x, y}, {x + kStreakLength, y}}, 0.16f, Color{0.08f, 0.12f, 0.3f, 0.28f}));
      r->add(art::stroke({{x, y}, {x + kStreakLength, y}}, 0.09f, Color{1, 1, 1, 0.8f}));
    }
  }
}

// Child 2: the wind particles. A pusher blows them from the nozzle toward the balloon; the
// hoover draws them in from the end of its reach.
void make_wind_particles(Object* tool, const ToolShape& t) {
  const bool pulls = t.direction < 0;
  Object* puffs = child(tool, "WindParticles", {0, 0, pulls ? t.reach : t.nozzle});
  if (pulls) puffs->set_local_rotation(Quat::from_euler(0, 180, 0));
  puffs->set_active(false);
  auto* em = puffs->add<eng::ParticleEmitter>();
  em->direction = eng::ParticleEmitter::Direction::Forward;
  em->angle = pulls ? 8.0f : 14.0f;
  em->rate_over_time = 40;
  em->start_speed_min = kPuffSpeedMin;
  em->start_speed_max = kPuffSpeedMax;
  // A puff lives as long as it takes, at its mean speed, to cross the wind's reach.
  const float travel = pulls ? t.reach - t.nozzle : t.reach - t.nozzle - kPushZoneStart;
  em->lifetime_min = em->lifetime_max = travel / ((kPuffSpeedMin + kPuffSpeedMax) * 0.5f);
  em->start_size_min = 0.16f;
  em->start_size_max = 0.36f;  // puffs big enough to read as wind at a glance
  em->end_size = pulls ? 0.4f : 2.2f;
  em->start_color = t.puff_start;
  em->end_color = t.puff_end;
  em->radius = pulls ? t.width * 0.35f : 0.15f;
}

}  // namespace

Object* make_tool(Object* parent, int kind, Vec3 local, const ToolDef& def) {
  const ToolShape& t = kToolShapes[kind];
  Object* tool = child(parent, art::kToolNames[kind], local);
  tool->tag = "Propeller";
  tool->set_active(false);
  // Kills birds and collects coins; a trigger, so the balloon drifts through the tool.
  add_collider<eng::CircleCollider>(tool, true)->set_radius(kCatchRadius);

  Object* zone = make_wind_zone(tool, t, def);
  draw_wind_reach(zone, t);

  // Child 1: the model, drawn side-on: its x axis is the tool's forward axis.
  Object* model = make_tool_model(tool, kind, def.scale);
  model->set_local_rotation(Quat::from_euler(0, -90, 0));
  model->add<SetToolMeshColor>();
  if (Object* blades = model->find_child("Blades")) tool->add<PropellerCtrl>()->prop = blades;

  make_wind_particles(tool, t);
  return tool;
}

}  // namespace game::kit
