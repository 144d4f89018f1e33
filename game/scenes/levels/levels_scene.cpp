// The levels-mode scene: a hand-built level from its file, the chosen balloon held at the
// level's start, the tools the player places, and the level screen. The builder lists what
// the scene holds, top to bottom; each step hands what it made to the steps after it.
//
// Sections: tuning | effects | tools | the scene's parts | the scene
#include "game/scenes/levels/levels_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/endless/PropellerForce.h"
#include "game/lang/LevelsLangSystem.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMBallContact.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LMCameraMove.h"
#include "game/levels/LMGameUI.h"
#include "game/levels/LMLoseScript.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/WinScript.h"
#include "game/levels/instumentsOffOn.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/balloon.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/cameras.h"
#include "game/scenes/kit/effects.h"
#include "game/scenes/kit/render_orders.h"
#include "game/scenes/kit/tool.h"
#include "game/scenes/levels/level_files.h"
#include "game/scenes/levels/level_panels.h"
#include "game/scenes/levels/level_prefabs.h"
#include "game/scenes/levels/level_screen.h"
#include "game/shop/BallManager.h"

namespace game {

using art::rgb;
using eng::Color;
using eng::Object;
using eng::Vec3;

namespace {

// ---------------------------------------------------------------------------------------
// Tuning. The game runs at 45 frames and 50 physics steps a second.

// The balloon's body and motion are the endless balloon's: a steady free climb of 4.5 units
// a second, 6 sideways at most, and up to 9 while a tool's wind carries it.
const kit::BalloonDef kBalloon{};

// Tools read at a glance beside the balloon; the placed copies blow from the start with
// the force the editor gives them (a new one 1, "20%").
const kit::ToolDef kTool{1, 1.35f};

// The camera: with the field of view of LMCameraMove (H/W × 18 degrees) it shows at depth 0
// what the touch camera does (half-height H/W × 8.863253), 17.7 units across.
constexpr float kCameraDistance = 54.951f;
constexpr float kCameraFollow = 3;  // follow rate: the balloon stays near the middle, the
                                    // view trailing it by about 1.5 units at the free climb
constexpr float kRotateSpeed = 90;  // degrees a second: a half turn in two seconds of holding

// ---------------------------------------------------------------------------------------
// Effects

// A one-shot burst of particles on `o`.
eng::ParticleEmitter* burst(Object* o, int count, float life, float speed_min, float speed_max,
                            float size, Color from, Color to, float gravity = 0) {
  auto* em = o->add<eng::ParticleEmitter>();
  em->direction = eng::ParticleEmitter::Direction::Around;
  em->looping = false;
  em->duration = 1;
  em->rate_over_time = 0;
  em->bursts.push_back({0, count});
  em->lifetime_min = life * 0.7f;
  em->lifetime_max = life;
  em->start_speed_min = speed_min;
  em->start_speed_max = speed_max;
  em->start_size_min = size * 0.6f;
  em->start_size_max = size;
  em->end_size = 0.3f;
  em->gravity_factor = gravity;
  em->start_color = from;
  em->end_color = to;
  em->radius = 0.2f;
  return em;
}

// Golden sparks where a star was.
Object* star_explosion_template() {
  Object* fx = kit::prefab_root(nullptr, "StarExplosion");
  burst(fx, 22, 0.6f, 3, 8, 0.32f, rgb(255, 236, 120), rgb(255, 170, 40, 0));
  burst(kit::child(fx, "Flash"), 3, 0.22f, 0.3f, 0.8f, 1.8f, rgb(255, 255, 230, 220),
        rgb(255, 230, 140, 0));
  return fx;
}

// Confetti and a fanfare at the finish.
Object* win_particle_template() {
  Object* fx = kit::prefab_root(nullptr, "WinParticle");
  const Color colours[4] = {rgb(255, 90, 120), rgb(255, 210, 60), rgb(90, 200, 255),
                            rgb(110, 220, 120)};
  for (int k = 0; k < 4; ++k)
    burst(kit::child(fx, "Confetti" + std::to_string(k)), 14, 1.4f, 5, 11, 0.32f, colours[k],
          colours[k].with_alpha(0), 0.6f);
  kit::add_sound(fx, "win");
  return fx;
}

// A puff where a tool appears. The editor places its copy 2 below and 3 nearer than the
// tool, so the puff itself sits 2 above and 2 further: 1 in front of the new tool.
Object* tool_added_template() {
  Object* fx = kit::prefab_root(nullptr, "ToolAddedParticle");
  Object* puff = kit::child(fx, "Puff", {0, 2, 2});
  burst(puff, 16, 0.5f, 2, 6, 0.45f, Color{1, 1, 1, 0.9f}, rgb(160, 220, 255, 0));
  return fx;
}

// The ring under the selected tool, turning and breathing.
Object* selection_marker() {
  Object* m = eng::engine().create_object("SelectedToolParticle");
  Object* ring = kit::child(m, "Ring", {0, 0, 0.2f});
  auto* r = kit::renderer(ring, kit::kOrderTool - 1);
  r->add(art::circle(3.0f, rgb(255, 240, 150, 40)));
  for (int i = 0; i < 8; ++i) {
    const float a0 = 45.0f * static_cast<float>(i);
    r->add(art::arc(2.6f, 0.14f, a0, a0 + 28, rgb(255, 236, 120, 230)));
  }
  auto* spin = ring->add<eng::Animation>();
  spin->add_clip("selected", 2.0f, eng::WrapMode::Loop)
      .rotation({{0, {0, 0, 0}}, {1.0f, {0, 0, -180}}, {2.0f, {0, 0, -360}}})
      .scale({{0, {1, 1, 1}}, {1.0f, {1.08f, 1.08f, 1}, eng::Ease::InOut}, {2.0f, {1, 1, 1}}});
  spin->play_automatically = true;
  m->set_active(false);
  return m;
}

// ---------------------------------------------------------------------------------------
// Tools

// A placed tool shows how far its wind reaches: a pale band over its wind zone, fading
// toward the far end, so that the player can aim it.
void wind_area(Object* tool) {
  const Object* zone = tool->child(0);
  const auto* box = zone ? zone->get<eng::BoxCollider>() : nullptr;
  if (!box) return;
  // The zone faces back at the tool: its centre lies this far along the tool's axis.
  const float mid = zone->local_position().z - box->center().z;
  const eng::Vec2 size{box->size().z, box->size().y};
  Object* area = kit::child(tool, "WindArea");
  area->set_local_rotation(eng::Quat::from_euler(0, -90, 0));  // its x axis along the wind
  auto* r = kit::renderer(area, kit::kOrderWall + 2);
  eng::ShapePart& band =
      r->add(art::box(size, std::min(size.y * 0.5f, 1.2f), rgb(235, 248, 255, 44), {mid, 0}));
  band.gradient = true;
  band.color2 = rgb(235, 248, 255, 0);
  band.gradient_angle = 0;
}

// One placeable copy per tool of the shop: blowing from the moment it is placed, tapped to
// be selected, pulsing while it is.
std::vector<eng::ObjectRef> tool_templates() {
  Object* holder = eng::engine().create_template("InstrumentTemplates");
  std::vector<eng::ObjectRef> out;
  for (int k = 0; k < art::kToolKinds; ++k) {
    Object* t = kit::make_tool(holder, k, {}, kTool);
    t->set_active(true);
    t->child(0)->set_active(true);
    t->child(2)->set_active(true);
    wind_area(t);
    auto* sel = t->add<instumentsOffOn>();
    sel->startScale = t->child(1)->local_scale();
    const Vec3 s = sel->startScale;
    auto* pulse = t->add<eng::Animation>();
    pulse->add_clip("selected", 0.8f, eng::WrapMode::Loop)
        .scale({{0, s}, {0.4f, s * 1.14f, eng::Ease::InOut}, {0.8f, s, eng::Ease::InOut}}, "Model");
    out.push_back(t);
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// The scene's parts

// LevelSystem with every level of the shipped list made ready (a file that failed to read
// leaves its place empty).
LevelSystem* add_level_system(Object* cam) {
  auto* level_system = cam->add<LevelSystem>();
  level_system->LevelWallMat = eng::Material::make({0, 0, 0, 1});
  const levels::LevelSet& set = levels::level_set();
  for (size_t i = 0; i < set.levels.size(); ++i) {
    const levels::LevelFile& f = set.levels[i];
    level_system->Levels.push_back(
        f.ok ? levels::make_level_template(f.data, "Level" + std::to_string(i + 1),
                                           level_system->LevelWallMat)
             : eng::ObjectRef());
  }
  return level_system;
}

// Balloons, in collection order, all off until BallManager shows the chosen one.
std::vector<Object*> level_balloons(Object* balls) {
  std::vector<Object*> balloons;
  for (int k = 0; k < art::kBalloonKinds; ++k) {
    Object* b = kit::make_balloon(balls, k, kBalloon);
    kit::add_motion<LMBallController>(b, kBalloon);
    balloons.push_back(b);
  }
  return balloons;
}

LMGameUI* add_game_ui(Object* cam) {
  auto* game_ui = cam->add<LMGameUI>();
  game_ui->buttonsSource = kit::add_sound(cam, "click");
  game_ui->clips = {eng::clips().get("click"), eng::clips().get("tool_add"),
                    eng::clips().get("tool_set"), eng::clips().get("tool_delete"),
                    eng::clips().get("star")};
  return game_ui;
}

// The level screen's editor, with the tools it places and its markers.
AddPropeller* equip_editor(const levels::LevelScreen& screen, eng::Camera* touch_camera) {
  AddPropeller* editor = screen.editor;
  editor->InstrumentTemplates = tool_templates();
  editor->TouchCoordinatesCamera = touch_camera;
  editor->propRotateSpeed = kRotateSpeed;
  editor->selectedToolParticle = selection_marker();
  editor->toolAddedParticle = tool_added_template();
  return editor;
}

// Contacts on every balloon: knocks, checkpoints, stars and the finish.
void add_contacts(const std::vector<Object*>& balloons, eng::ui::Text* checkpoint_banner) {
  const eng::ObjectRef burst_fx = kit::make_burst_effect();
  const eng::ObjectRef star_fx = star_explosion_template();
  const eng::ObjectRef win_fx = win_particle_template();
  for (Object* b : balloons) {
    auto* c = b->add<LMBallContact>();
    c->clips = {eng::clips().get("knock"), eng::clips().get("checkpoint"),
                eng::clips().get("star")};
    c->BallEmissionParticle = burst_fx;
    c->StarExplosion = star_fx;
    c->WinParticle = win_fx;
    c->checkpointText = checkpoint_banner;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The scene

void build_levels_scene() {
  eng::Engine& e = eng::engine();
  eng::Engine::BuildScope scope;

  // Cameras. The main one carries the scene's managers; LevelSystem comes first, so that
  // the level exists before anything looks for it.
  const kit::Cameras cams = kit::make_cameras({kCameraDistance, 0});
  Object* cam = cams.main;
  LevelSystem* level_system = add_level_system(cam);
  Object* balls = e.create_object("BallsParent");
  const std::vector<Object*> balloons = level_balloons(balls);
  level_system->BallsParent = balls;
  cam->add<BallManager>()->BallsParent = balls;

  auto* follow = cam->add<LMCameraMove>();
  follow->TouchCoordinatesCamera = cams.touch;
  follow->moveSpeed = kCameraFollow;
  LMGameUI* game_ui = add_game_ui(cam);
  auto* lose = cam->add<LMLoseScript>();
  auto* win = cam->add<WinScript>();

  // The level screen and its editor.
  eng::ui::Canvas* canvas = eng::ui::make_canvas("LevelScreen");
  const levels::LevelScreen screen = levels::build_level_screen(canvas, game_ui);
  level_system->LevelText = screen.caption;
  AddPropeller* editor = equip_editor(screen, cams.touch);
  add_contacts(balloons, screen.checkpointBanner);

  // The menu makes the ad manager; a level opened straight from the runner makes it here.
  kit::ensure_ads_manager();

  // The end panels, last so that they cover the screen.
  const levels::EndPanels panels = levels::build_end_panels({canvas, game_ui, lose, win, editor});

  // Fixed labels in the current language: levels texts 3 to 27, written when the scene is made.
  auto* texts = canvas->object()->add<LevelsLangSystem>();
  for (eng::ui::Text* t : screen.labels) texts->LevTexts.push_back(t);
  for (eng::ui::Text* t : panels.labels) texts->LevTexts.push_back(t);
}

}  // namespace game
