// The endless-mode scene: a balloon climbing a walled column of fireball rows, steered by
// the wind of the player's tool.
//
// Sections: tuning | cameras | balloons | tools | walls | hazard templates | the scene
#include "game/scenes/endless_scene.h"

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/shape.h"
#include "engine/ui/widgets.h"
#include "game/endless/BallController.h"
#include "game/endless/CameraMove.h"
#include "game/endless/CameraSize.h"
#include "game/endless/PropellerController.h"
#include "game/endless/PropellerCtrl.h"
#include "game/endless/PropellerForce.h"
#include "game/endless/SetToolMeshColor.h"
#include "game/endless/WindFlowManager.h"
#include "game/hazards/DestroyRabbish.h"
#include "game/hazards/Saw.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/hazards/WallSize.h"
#include "game/hazards/WallsSpawn.h"
#include "game/hazards/blackWallCtrl.h"
#include "game/scenes/art.h"
#include "game/scenes/build_helpers.h"
#include "game/scenes/endless_hazards.h"
#include "game/scenes/endless_play.h"
#include "game/scenes/scenes.h"

namespace game {

using eng::Color;
using eng::Object;
using eng::Quat;
using eng::Vec3;

namespace {

using build::add_collider;
using build::child;
using build::renderer;

// ---------------------------------------------------------------------------------------
// Tuning. Rates are per second; the game runs at 45 frames and 50 physics steps a second.
// The lift is a force added once a frame that acts on one 0.02 s step, so it accelerates
// the balloon by about 0.9 × lift per second.

// Balloon body.
constexpr float kBalloonMass = 1;  // impulses (the rescue push of 100) read directly as speeds
constexpr float kBalloonDrag = 1;  // a puff of wind dies out within about a second, so the
                                   // balloon settles after each push and can be placed
constexpr float kBalloonRadius = 0.85f;  // the body of the art; the knot and ears stick out
constexpr float kBalloonBounce = 0.35f;  // a soft knock off the walls, not a dead stop

// BallController scene values.
constexpr float kUpMoveSpeed = 7;  // free terminal speed 0.9 × 7 / drag ≈ 6.3, above the cap,
                                   // so the free climb is a steady 4.5 reached in about 1.3 s
constexpr float kVelocityYLimit = 4.5f;     // 13 s for six rows (78 units) needs 6 a second:
                                            // the free climb alone takes 17 s, never automatic
constexpr float kVelocityXLimit = 6;        // fast enough to dodge a fireball row, slow
                                            // enough that a push across never slams the wall
constexpr float kInWindVelocityYLimit = 9;  // wind from below can lift faster than the free
                                            // climb; that and the slow cap return after it
                                            // make the six-row sprint possible with skill
constexpr float kWindForce = 3;             // per unit of distance to the zone's origin: a pusher's
                                 // push is about 20 units/s² at the nozzle, 13 at mid range
                                 // and near the balloon's own lift at its far edge

// Camera.
constexpr float kCameraDistance = 49.17f;  // with the field of view of CameraSize the main
                                           // camera shows 20.37 units across at depth 0,
                                           // matching the touch camera
constexpr float kCameraFollow = 3;         // follow rate: at the free climb the camera trails the
                                           // target by 1.5 units, at a wind sprint by 3
constexpr float kCameraLead = 3.6f;        // the follow target sits this far above the balloon
const Color kSky = Color::rgba8(118, 200, 255);  // background until the location backdrop

// Band in which needle guns, birds and clouds appear, relative to the camera: from just
// below the balloon to well above it, always on screen.
constexpr float kBandBottom = -2;
constexpr float kBandTop = 15;

// Tool steering.
constexpr float kDeltaX = 0;  // the tool sits straight above the finger (2.1 up) so the
                              // finger never hides it

constexpr float kToolScale = 1.35f;  // tools read at a glance beside the balloon

// Render orders among objects at the same depth.
constexpr int kOrderWall = 5, kOrderHazard = 10, kOrderBalloon = 30, kOrderTool = 40;

// Rows and walls.
constexpr Vec3 kFirstRow{6, -3, 0};  // the scene's own row, below and clear of the balloon
// Segment heights: pairs k of the two walls share a height.
constexpr float kWallSizes[6] = {3, 3.5f, 4, 5, 6, 7};
constexpr float kWallBottomY = -17;  // the bottom pair reaches below the first view

// ---------------------------------------------------------------------------------------
// Cameras

struct Cameras {
  Object* main = nullptr;
  eng::Camera* touch = nullptr;
};

Cameras make_cameras() {
  Cameras c;
  c.main = eng::engine().create_object("Main Camera");
  c.main->tag = "MainCamera";
  c.main->set_position({0, kCameraLead, -kCameraDistance});
  auto* cam = c.main->add<eng::Camera>();
  cam->background_color = kSky;
  cam->far_clip = 500;

  // Rides with the main camera, so a finger maps to the world point under it.
  Object* touch = child(c.main, "TouchCamera");
  c.touch = touch->add<eng::Camera>();
  c.touch->orthographic = true;
  return c;
}

// ---------------------------------------------------------------------------------------
// Balloons

Object* make_balloon(Object* parent, int kind) {
  Object* b = child(parent, art::kBalloonNames[kind]);
  b->tag = "Player";
  b->set_active(false);

  auto* rb = b->add<eng::Rigidbody>();
  rb->set_mass(kBalloonMass);
  rb->set_drag(kBalloonDrag);
  rb->set_use_gravity(false);  // the lift is the balloon's own force
  rb->set_freeze_rotation(true);
  rb->set_continuous(true);
  auto* col = add_collider<eng::CircleCollider>(b, false);
  col->set_radius(kBalloonRadius);
  col->set_bounciness(kBalloonBounce);
  col->set_friction(0.1f);
  b->add<eng::AudioSource>();

  art::draw_balloon(*renderer(b, kOrderBalloon), kind);

  auto* bc = b->add<BallController>();
  bc->UpMoveSpeed = kUpMoveSpeed;
  bc->WindForce = kWindForce;
  bc->VelocityYLimit = kVelocityYLimit;
  bc->VelocityXLimit = kVelocityXLimit;
  bc->InWindVelocityYLimit = kInWindVelocityYLimit;
  return b;
}

// ---------------------------------------------------------------------------------------
// Tools
//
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
// at the nozzle (WindForce × distance to the origin).
const ToolShape kToolShapes[art::kToolKinds] = {
    {6.5f, 3.4f, 8.5f, 1, 1.0f, Color{1, 1, 1, 0.9f}, Color{0.85f, 0.95f, 1, 0}, 0.42f, 0.12f, 145},
    {7.5f, 2.6f, 9.5f, 1, 1.35f, Color{1, 0.93f, 0.97f, 0.9f}, Color{1, 0.9f, 0.95f, 0}, 0, 0, 0},
    {7.0f, 3.0f, 2.6f, -1, 1.6f, Color{0.8f, 0.92f, 1, 0}, Color{0.9f, 0.97f, 1, 0.8f}, 0, 0, 0},
    {9.0f, 2.6f, 11.0f, 1, 1.7f, Color{1, 1, 1, 0.9f}, Color{0.9f, 1, 0.9f, 0}, -0.35f, 0.0f, 0},
    {8.0f, 2.4f, 10.0f, 1, 1.5f, Color{1, 0.75f, 0.35f, 0.8f}, Color{1, 0.35f, 0.2f, 0}, 0, 0, 0},
};

Object* make_tool(Object* parent, int kind, Vec3 local) {
  const ToolShape& t = kToolShapes[kind];
  Object* tool = child(parent, art::kToolNames[kind], local);
  tool->tag = "Propeller";
  tool->set_active(false);
  // Kills birds and collects coins; a trigger, so the balloon drifts through the tool.
  add_collider<eng::CircleCollider>(tool, true)->set_radius(0.7f);

  // Child 0: the wind zone, on only while the finger is down.
  Object* zone = child(tool, "Wind", {0, 0, t.origin});
  zone->tag = "Wind";
  zone->set_local_rotation(Quat::from_euler(0, 180, 0));  // faces back at the tool
  zone->set_active(false);
  zone->add<PropellerForce>()->windForce = kWindForce;
  zone->add<WindFlowManager>()->windFlowDirection = t.direction;
  auto* box = add_collider<eng::BoxCollider>(zone, true);
  // A pusher's zone starts just ahead of the grip; the hoover's at its origin, so the
  // balloon it draws in is let go there and hovers instead of being pulled into the nozzle.
  const float from = t.direction < 0 ? t.origin : 0.5f;
  const float len = t.reach - from;
  box->set_size({1, t.width, len});
  // Zone-local +z runs back toward the tool.
  box->set_center({0, 0, t.origin - (from + t.reach) * 0.5f});

  // Child 1: the model, drawn side-on: its x axis is the tool's forward axis.
  Object* model = child(tool, "Model");
  model->set_local_rotation(Quat::from_euler(0, -90, 0));
  model->set_local_scale({kToolScale, kToolScale, kToolScale});
  auto* mesh = renderer(model, kOrderTool);
  art::draw_tool(*mesh, kind);
  mesh->material = eng::Material::make({1, 1, 1, 1});
  for (eng::ShapePart& p : mesh->parts)
    if (p.material_use == eng::MaterialUse::Replace) p.material_use = eng::MaterialUse::Multiply;
  model->add<SetToolMeshColor>();
  if (art::tool_has_blades(kind)) {
    Object* guard = child(model, "Guard", {t.blade_at, t.blade_up, 0});
    guard->set_local_rotation(Quat::from_euler(0, t.blade_turn, 0));
    art::draw_blade_guard(*renderer(guard, kOrderTool + 2), kind);
    Object* blades = child(model, "Blades", {t.blade_at, t.blade_up, 0});
    blades->set_local_rotation(Quat::from_euler(0, t.blade_turn, 0));
    art::draw_blades(*renderer(blades, kOrderTool + 1), kind);
    tool->add<PropellerCtrl>()->prop = blades;
  }

  // Child 2: the wind particles. A pusher blows them from the nozzle toward the balloon;
  // the hoover draws them in from the end of its reach.
  const bool pulls = t.direction < 0;
  Object* puffs = child(tool, "WindParticles", {0, 0, pulls ? t.reach : t.nozzle});
  if (pulls) puffs->set_local_rotation(Quat::from_euler(0, 180, 0));
  puffs->set_active(false);
  auto* em = puffs->add<eng::ParticleEmitter>();
  em->direction = eng::ParticleEmitter::Direction::Forward;
  em->angle = pulls ? 8.0f : 14.0f;
  em->rate_over_time = 40;
  em->start_speed_min = 9;
  em->start_speed_max = 12;
  const float travel = pulls ? t.reach - t.nozzle : t.reach - t.nozzle - 0.5f;
  em->lifetime_min = em->lifetime_max = travel / 10.5f;
  em->start_size_min = 0.16f;
  em->start_size_max = 0.36f;  // puffs big enough to read as wind at a glance
  em->end_size = pulls ? 0.4f : 2.2f;
  em->start_color = t.puff_start;
  em->end_color = t.puff_end;
  em->radius = pulls ? t.width * 0.35f : 0.15f;
  return tool;
}

// ---------------------------------------------------------------------------------------
// Walls

std::shared_ptr<eng::Material> g_wall_material;

Object* make_wall_segment(int k, bool left) {
  const float h = kWallSizes[k];
  Object* seg = eng::engine().create_template(std::string(left ? "LeftWall" : "RightWall") +
                                              std::to_string(k + 1));
  seg->tag = "Wall";
  seg->add<WallSize>()->size = h;
  add_collider<eng::BoxCollider>(seg, false)->set_size({art::kWallWidth, h, 1});
  auto* r = renderer(seg, kOrderWall);
  r->material = g_wall_material;
  art::draw_wall_segment(*r, h, left);
  seg->add<DestroyRabbish>();
  return seg;
}

// ---------------------------------------------------------------------------------------
// Hazard templates

Object* make_black_wall(int variant) {
  const float lengths[3] = {5.5f, 7, 8.5f};
  const float length = lengths[variant];
  Object* w = eng::engine().create_template("BlackWall" + std::to_string(variant + 1));
  w->tag = "BlackWall";
  add_collider<eng::BoxCollider>(w, false)->set_size({length, 0.8f, 1});
  art::draw_black_wall(*renderer(w, kOrderHazard), length);
  // Leaves room to pass on one side or the other whatever the tilt.
  auto* ctrl = w->add<blackWallCtrl>();
  ctrl->minX = -(10 - length * 0.5f) + 0.5f;
  ctrl->maxX = (10 - length * 0.5f) - 0.5f;
  w->add<DestroyRabbish>();

  // The rare extra (last child): a second bar across, for a cross to get around.
  Object* extra = child(w, "CrossBar");
  extra->tag = "BlackWall";
  extra->set_local_rotation(Quat::from_euler(0, 0, 90));
  extra->set_active(false);
  add_collider<eng::BoxCollider>(extra, false)->set_size({length * 0.6f, 0.8f, 1});
  art::draw_black_wall(*renderer(extra, kOrderHazard + 1), length * 0.6f);
  return w;
}

Object* make_saw() {
  Object* s = eng::engine().create_template("Saw");
  s->tag = "Saw";
  auto* rb = s->add<eng::Rigidbody>();
  rb->set_kinematic(true);  // moved by its own component, still meets other saws
  add_collider<eng::CircleCollider>(s, false)->set_radius(1.05f);
  add_collider<eng::CircleCollider>(s, true)->set_radius(1.25f);
  art::draw_saw(*renderer(s, kOrderHazard + 3));
  auto* saw = s->add<Saw>();
  saw->moveSpeed = 2.5f;  // a slow slide: 5 units of travel each way, easy to time
  saw->time = 2;
  saw->minSize = 0.8f;
  saw->maxSize = 1.3f;
  s->add<DestroyRabbish>();
  return s;
}

}  // namespace

std::shared_ptr<eng::Material> endless_wall_material() { return g_wall_material; }

// ---------------------------------------------------------------------------------------
// The scene

void build_endless_scene() {
  eng::Engine& e = eng::engine();
  eng::Engine::BuildScope scope;

  const Cameras cams = make_cameras();
  Object* cam = cams.main;
  cam->add<CameraSize>()->TouchCoordinatesCamera = cams.touch;
  Object* up = child(cam, "upLimit", {0, kBandTop, kCameraDistance});
  Object* down = child(cam, "downLimit", {0, kBandBottom, kCameraDistance});

  // Balloons, in collection order, all off until the hub picks one.
  Object* balls = e.create_object("BallsParent");
  for (int k = 0; k < art::kBalloonKinds; ++k) make_balloon(balls, k);

  // Tools, in shop order; their container rides at the camera's height, so a tool left
  // alone keeps its place on screen while the world climbs past.
  Object* tools = e.create_object("InstrumentsParent");
  tools->set_position({0, kCameraLead, 0});
  for (int k = 0; k < art::kToolKinds; ++k) make_tool(tools, k, {0, -4.5f - kCameraLead, 0});

  // The run screen's full-screen touch area carries the hub.
  eng::ui::Canvas* canvas = eng::ui::make_canvas("RunScreen");
  eng::ui::Image* touch = eng::ui::make_touch_area(canvas->object(), "TouchArea");
  auto* hub = touch->object()->add<PropellerController>();
  hub->BallsParent = balls;
  hub->InstrumentsParent = tools;
  hub->TouchCoordinatesCam = cams.touch;
  hub->deltaX = kDeltaX;

  auto* follow = cam->add<CameraMove>();
  follow->PropellerController = hub;
  follow->moveSpeedInfinity = kCameraFollow;
  follow->Instrum = tools;

  // Side walls: one shared material, recoloured per location by the run screen.
  g_wall_material = eng::Material::make({1, 1, 1, 1});
  Object* walls = e.create_object("Walls");
  auto* ws = cam->add<WallsSpawn>();
  ws->Walls = walls;
  for (int k = 0; k < 6; ++k) {
    ws->LeftWallObj[k] = make_wall_segment(k, true);
    ws->RightWallObj[k] = make_wall_segment(k, false);
  }
  ws->LeftWallsList.push_back(
      e.instantiate(ws->LeftWallObj[5].get(), Vec3{-10, kWallBottomY, 0}, Quat{}, walls));
  ws->RightWallsList.push_back(
      e.instantiate(ws->RightWallObj[5].get(), Vec3{10, kWallBottomY, 0}, Quat{}, walls));

  // The hazard spawner and every template it copies.
  auto* sp = cam->add<SpawnInfinityTraps>();
  sp->propellerController = hub;
  sp->upLimit = up;
  sp->downLimit = down;
  sp->FireBallTemplate = hazards::make_fireball("FireBall", 0, 1.0f, 1.0f);
  sp->FireBall2Template = hazards::make_fireball("FireBall2", 1, 0.7f, 0.9f);
  sp->FireBall3Template = hazards::make_fireball("FireBall3", 2, 1.0f, 1.3f);
  sp->FireBalls.push_back(e.instantiate(sp->FireBallTemplate.get(), kFirstRow, Quat{}));
  sp->NeedleGunTemplate = hazards::make_needle_gun();
  sp->BirdTemplate = hazards::make_bird();
  sp->CoinTemplate = hazards::make_coin();
  for (int k = 0; k < 6; ++k) sp->CloudTemplates[k] = hazards::make_thunder_cloud(k);
  for (int k = 0; k < 3; ++k) sp->blackWalls.push_back(make_black_wall(k));
  sp->SawTemplate = make_saw();

  // Contacts and bursting, score, run screen, backgrounds, strings.
  add_endless_play({cam, balls, canvas, sp});
}

}  // namespace game
