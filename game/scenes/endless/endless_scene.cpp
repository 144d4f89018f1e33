// The endless-mode scene: a balloon climbing a walled column of fireball rows, steered by
// the wind of the player's tool. The builder lists what the scene holds, top to bottom;
// each step hands what it made to the steps after it.
//
// Sections: tuning | the scene's steps | the scene
#include "game/scenes/endless/endless_scene.h"

#include <iterator>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/endless/BallContact.h"
#include "game/endless/BallController.h"
#include "game/endless/BonusesScripts.h"
#include "game/endless/CameraMove.h"
#include "game/endless/CameraSize.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/endless/Score.h"
#include "game/endless/SpawnBonuses.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/endless/cameraShake.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/lang/ArcadeLangSystem.h"
#include "game/replay/replay_run.h"
#include "game/scenes/endless/hazard_band.h"
#include "game/scenes/endless/hazard_templates.h"
#include "game/scenes/endless/kick_ui.h"
#include "game/scenes/endless/loss_panel.h"
#include "game/scenes/endless/missions_ui.h"
#include "game/scenes/endless/replay_controls.h"
#include "game/scenes/endless/run_screen.h"
#include "game/scenes/endless/scenery.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/backgrounds.h"
#include "game/scenes/kit/balloon.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/cameras.h"
#include "game/scenes/kit/effects.h"
#include "game/scenes/kit/tool.h"

namespace game {

using eng::Object;
using eng::Quat;
using eng::Vec3;
using namespace game::endless;

namespace {

// ---------------------------------------------------------------------------------------
// Tuning. Rates are per second; the game runs at 45 frames and 50 physics steps a second.
// The lift is a force added once a frame that acts on one 0.02 s step, so it accelerates
// the balloon by about 0.9 × lift per second.

// The balloon's body is the kit's (mass 1, so the rescue push of 100 reads as a speed; drag
// 1, so it settles after each push and can be placed); its motion is this mode's.
kit::BalloonDef balloon_def() {
  kit::BalloonDef d;
  d.lift = 7;          // free terminal speed 0.9 × 7 / drag ≈ 6.3, above the cap, so the free
                       // climb is a steady 4.5 reached in about 1.3 s
  d.speed_y = 4.5f;    // 13 s for six rows (78 units) needs 6 a second: the free climb alone
                       // takes 17 s, never automatic
  d.speed_x = 6;       // fast enough to dodge a fireball row, slow enough that a push across
                       // never slams the wall
  d.wind_speed_y = 9;  // wind from below can lift faster than the free climb; that and the
                       // slow cap return after it make the six-row sprint possible with skill
  return d;
}
const kit::BalloonDef kBalloon = balloon_def();

constexpr float kWindForce = 3;  // per unit of distance to the zone's origin: a pusher's push
                                 // is about 20 units/s² at the nozzle, 13 at mid range and
                                 // near the balloon's own lift at its far edge
const kit::ToolDef kTool{kWindForce, 1.35f};  // tools read at a glance beside the balloon

// Camera.
constexpr float kCameraDistance = 49.17f;  // with the field of view of CameraSize the main
                                           // camera shows 20.37 units across at depth 0,
                                           // matching the touch camera
constexpr float kCameraFollow = 6;         // follow rate: at the free climb the camera trails the
                                           // target by 0.75 units, at a wind sprint by 1.5, so
                                           // the view ahead of a sprint is deep enough to show
                                           // a diving bird over a second before it can meet it
constexpr float kCameraLead = 3.6f;        // the follow target sits this far above the balloon
const kit::CameraDef kCamera{kCameraDistance, kCameraLead};

// Band in which needle guns, birds and clouds appear: HazardBand keeps it above the balloon,
// where the fastest bird diving at the balloon's climb needs over a second to reach it, up
// to the view's top edge. These are only its places before the first frame.
constexpr float kBandBottom = 12;
constexpr float kBandTop = 17;

// Tool steering.
constexpr float kDeltaX = 0;  // the tool sits straight above the finger (2.1 up) so the
                              // finger never hides it

constexpr Vec3 kFirstRow{6, -3, 0};  // the scene's own row, below and clear of the balloon

// Where a tool waits before the finger moves it: in the camera's frame, below the balloon.
constexpr float kToolRestY = -4.5f;

// The fireball rows the spawner copies: kind (its colour) and the range of its balls' sizes.
struct FireballRow {
  const char* name;
  int kind;
  float min_size, max_size;
};
constexpr FireballRow kFireballRows[3] = {
    {"FireBall", 0, 1.0f, 1.0f}, {"FireBall2", 1, 0.7f, 0.9f}, {"FireBall3", 2, 1.0f, 1.3f}};
constexpr int kCloudShapes = 6;      // the thunder clouds' shapes
constexpr int kBlackWallShapes = 3;  // the black bars' arrangements

}  // namespace

// ---------------------------------------------------------------------------------------
// The scene's steps

namespace {

struct Balloons {
  Object* parent = nullptr;
  std::vector<Object*> all;
};

// Every balloon, in collection order, all off until the hub picks one.
Balloons make_balloons() {
  Balloons b;
  b.parent = eng::engine().create_object("BallsParent");
  for (int k = 0; k < art::kBalloonKinds; ++k) {
    Object* ball = kit::make_balloon(b.parent, k, kBalloon);
    kit::add_motion<BallController>(ball, kBalloon)->WindForce = kWindForce;
    b.all.push_back(ball);
  }
  return b;
}

// The tools, in shop order; their container rides at the camera's height, so a tool left
// alone keeps its place on screen while the world climbs past.
Object* make_tools() {
  Object* tools = eng::engine().create_object("InstrumentsParent");
  tools->set_position({0, kCameraLead, 0});
  for (int k = 0; k < art::kToolKinds; ++k)
    kit::make_tool(tools, k, {0, kToolRestY - kCameraLead, 0}, kTool);
  return tools;
}

// The hub that steers, on the run screen's full-screen touch area.
PropellerController* make_hub(eng::ui::Canvas* canvas, const Balloons& balls, Object* tools,
                              eng::Camera* touch_camera) {
  eng::ui::Image* touch = eng::ui::make_touch_area(canvas->object(), "TouchArea");
  auto* hub = touch->object()->add<PropellerController>();
  hub->BallsParent = balls.parent;
  hub->InstrumentsParent = tools;
  hub->TouchCoordinatesCam = touch_camera;
  hub->deltaX = kDeltaX;
  return hub;
}

// The camera follows the balloon; the hazard band is placed after it, from the camera's
// height of this frame.
void add_follow_and_band(Object* cam, PropellerController* hub, Object* tools, Object* up,
                         Object* down, eng::Camera* touch_camera) {
  auto* follow = cam->add<CameraMove>();
  follow->PropellerController = hub;
  follow->moveSpeedInfinity = kCameraFollow;
  follow->Instrum = tools;
  auto* band = cam->add<HazardBand>();
  band->upLimit = up;
  band->downLimit = down;
  band->touchCamera = touch_camera;
}

// The hazard spawner, every template it copies, and the scene's own first row.
SpawnInfinityTraps* add_spawner(Object* cam, PropellerController* hub, Object* up, Object* down) {
  auto* spawner = cam->add<SpawnInfinityTraps>();
  spawner->propellerController = hub;
  spawner->upLimit = up;
  spawner->downLimit = down;
  eng::ObjectRef* rows[3] = {&spawner->FireBallTemplate, &spawner->FireBall2Template,
                             &spawner->FireBall3Template};
  for (size_t k = 0; k < std::size(kFireballRows); ++k) {
    const FireballRow& row = kFireballRows[k];
    *rows[k] = fireball_template(row.name, row.kind, row.min_size, row.max_size);
  }
  spawner->FireBalls.push_back(
      eng::engine().instantiate(spawner->FireBallTemplate.get(), kFirstRow, Quat{}));
  spawner->NeedleGunTemplate = needle_gun_template();
  spawner->BirdTemplate = bird_template();
  spawner->CoinTemplate = coin_template();
  for (int k = 0; k < kCloudShapes; ++k) spawner->CloudTemplates[k] = thunder_cloud_template(k);
  for (int k = 0; k < kBlackWallShapes; ++k) spawner->blackWalls.push_back(black_wall_template(k));
  spawner->SawTemplate = saw_template();
  return spawner;
}

struct Managers {
  LoseScript* lose = nullptr;
  TasksInfinityMode* missions = nullptr;
};

// The managers, on the main camera where the others look for them. Components of one object
// update in the order they were added: the score before the missions, so that a point and
// the coin or kick reward it completes come in the same frame (the missions judge a speed
// window by the limit it began with, whatever the score just set).
Managers add_managers(Object* cam, const RunScreen& rs, SpawnInfinityTraps* spawner) {
  auto* score = cam->add<Score>();
  score->scoreText = rs.score;
  score->SpawnInfinityTraps = spawner;
  cam->add<cameraShake>();
  Managers m;
  m.lose = cam->add<LoseScript>();
  m.missions = cam->add<TasksInfinityMode>();
  m.missions->plusCristalsText = rs.plusCristals;
  cam->add<BonusesScripts>();
  auto* bonuses = cam->add<SpawnBonuses>();
  bonuses->BallKickBonTemplate = kick_bonus_template();
  bonuses->FireballKillBonTemplate = fireball_kill_bonus_template();
  return m;
}

// Contacts and bursting on every balloon.
std::vector<BallContact*> add_contacts(const Balloons& balls, const RunScreen& rs,
                                       const SpawnInfinityTraps* spawner) {
  const eng::ObjectRef burst = kit::make_burst_effect();
  std::vector<BallContact*> contacts;
  for (Object* b : balls.all) {
    auto* bc = b->add<BallContact>();
    bc->BallEmissionParticle = burst;
    bc->clips = {eng::clips().get("knock"), eng::clips().get("chime"), eng::clips().get("coin")};
    bc->bonText = rs.bonText;
    bc->armorLine = rs.armorLine;
    bc->healthLine = rs.healthLine;
    bc->armorPanel = rs.armorPanel;
    bc->coinTemplate = spawner->CoinTemplate;
    contacts.push_back(bc);
  }
  return contacts;
}

// The loss panel and the continue, made last so that it covers the run screen.
LossPanel add_loss_panel(eng::ui::Canvas* canvas, const RunScreen& rs, LoseScript* lose,
                         PropellerController* hub, SpawnInfinityTraps* spawner,
                         eng::ui::Text* praise) {
  LossPanelParts lp;
  lp.canvas = canvas;
  lp.loseScript = lose;
  lp.hub = hub;
  lp.spawner = spawner;
  lp.gameUI = rs.gameUI;
  lp.scoreText = rs.score->object();
  lp.bonText = rs.bonText->object();
  lp.plusCristals = rs.plusCristals->object();
  lp.rewardText = praise->object();
  lp.armorLine = rs.armorLine;
  lp.armorPanel = rs.armorPanel;
  return build_loss_panel(lp);
}

// Fixed labels in the current language: arcade texts 6 to 12 on the run screen, 13 to 15 on
// the loss panel, written when the scene is made; every text keeps inside its box, in either
// language, on any screen.
void add_labels(eng::ui::Canvas* canvas, const RunScreen& rs, const LossPanel& loss) {
  auto* texts = canvas->object()->add<ArcadeLangSystem>();
  for (eng::ui::Text* t : rs.labels) texts->texts.push_back(t);
  for (eng::ui::Text* t : {loss.earnedLabel, loss.collectLabel, loss.continueLabel})
    texts->texts.push_back(t);
  for (eng::ui::Text* t : canvas->object()->get_all_in_children<eng::ui::Text>(true))
    t->shrink_to_fit = true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The scene

void build_endless_scene() {
  // Before anything draws from the random source: the run is recorded, or a replay set up.
  replay::begin_endless_run();
  eng::Engine::BuildScope scope;

  // Cameras; the main one carries the scene's managers and the hazard band's markers.
  const kit::Cameras cams = kit::make_cameras(kCamera);
  Object* cam = cams.main;
  cam->add<CameraSize>()->TouchCoordinatesCamera = cams.touch;
  Object* up = kit::child(cam, "upLimit", {0, kBandTop, kCameraDistance});
  Object* down = kit::child(cam, "downLimit", {0, kBandBottom, kCameraDistance});

  const Balloons balls = make_balloons();
  Object* tools = make_tools();
  eng::ui::Canvas* canvas = eng::ui::make_canvas("RunScreen");
  PropellerController* hub = make_hub(canvas, balls, tools, cams.touch);
  add_follow_and_band(cam, hub, tools, up, down, cams.touch);

  // Side walls on one shared material, recoloured per location by the run screen.
  const std::shared_ptr<eng::Material> wall_material = add_side_walls(cam);
  SpawnInfinityTraps* spawner = add_spawner(cam, hub, up, down);
  const RunScreen rs = build_run_screen(canvas, kit::make_location_backgrounds(), wall_material);
  const Managers managers = add_managers(cam, rs, spawner);
  const std::vector<BallContact*> contacts = add_contacts(balls, rs, spawner);

  // The menu makes the ad manager; a run started straight from the runner makes it here.
  kit::ensure_ads_manager();

  // Mission rewards and the kick control.
  eng::ui::Text* praise =
      build_missions_ui({canvas, rs.hud, managers.missions, hub, rs.score, rs.plusCristals});
  build_kick_ui({canvas, balls.parent, cams.touch});

  const LossPanel loss = add_loss_panel(canvas, rs, managers.lose, hub, spawner, praise);
  for (BallContact* bc : contacts) bc->CoinsInOneText = loss.coins;
  add_labels(canvas, rs, loss);

  // A replay being watched: its controls and the recorded finger, over everything.
  build_replay_controls();
}

}  // namespace game
