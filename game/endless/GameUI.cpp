/*
 * Sets up the endless screen as it loads, then handles its buttons and the Back key. awake()
 * colours the walls and places the background; start() puts the clock and the panel animations at
 * normal speed. Pausing shrinks the engine's time scale and raises the animation speeds by the
 * same factor, so PauseGame() and ContinueGame() must run in pairs. The other actions leave by
 * loading a scene, which can be this one again.
 */
#include "game/endless/GameUI.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "game/endless/Score.h"
#include "game/lang/ArcadeLangSystem.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/menu/SceneLoader.h"
#include "game/shop/LocationsManager.h"
#include "game/state/saved_keys.h"

namespace {
// The paused time scale is 1 / 1000000, and an animation sped up 1000000 times under it still
// plays at its normal pace.
constexpr float kPauseFactor = 1000000.0f;
constexpr int kLevelsScene = 1;
}  // namespace

GameUI::GameUI()
    : WallColors{eng::Color::rgba8(255, 255, 255, 255), eng::Color::rgba8(214, 62, 79, 255),
                 eng::Color::rgba8(53, 46, 42, 255),    eng::Color::rgba8(9, 96, 71, 255),
                 eng::Color::rgba8(94, 62, 39, 255),    eng::Color::rgba8(214, 33, 214, 255)} {}

// Runs before any component's own start: the walls and the background are in place when
// the scene's first frame begins.
void GameUI::awake() {
  const int loc = LocationsManager::locNum;
  if (loc < 0 || loc >= static_cast<int>(WallColors.size())) return;
  if (WallMaterial) WallMaterial->color = WallColors[static_cast<size_t>(loc)];
  // bg is filled apart from the six colours and can be shorter: the walls are then tinted but no
  // background is made.
  if (loc >= static_cast<int>(bg.size())) return;
  const eng::Screen& s = eng::screen();
  const float a =
      s.width > 0 ? static_cast<float>(s.height) / static_cast<float>(s.width) : 16.0f / 9.0f;
  // On a 720 × 1280 screen a is 1.778, so y is -4.44 - 1.55, about -5.99; a taller screen puts the
  // background lower.
  background_ =
      eng::engine().instantiate(bg[static_cast<size_t>(loc)].get(),
                                {0, -100 * a / 40.01751f - 1.55f, 5}, eng::Quat::identity());
}

void GameUI::start() {
  if (eng::AudioSource* s = ButtonsAudioS.get()) s->volume = keys::load(keys::soundsVolume);
  eng::engine().time.target_frame_rate = 45;
  // Restart() leaves a paused time scale as it is, so a run restarted from the pause panel gets
  // its normal clock back here.
  eng::engine().time.time_scale = 1;
  for (auto [anim, name] : {std::pair{&cont, "ContinueAnim"}, std::pair{&rest, "RestartAnim"},
                            std::pair{&home, "HomeAnim"}, std::pair{&pausePan, "losePan"},
                            std::pair{&gamePaused, "loaderTextAnim"}})
    if (eng::Animation* a = anim->get()) a->set_speed(name, 1);
}

void GameUI::update(float) {
  if (eng::input().back_pressed()) LoadMenu();
  // A finger may move the tool in the world even while paused: the world is drawn live then.
  if (eng::Object* p = pausePanel.get(); p && p->active_self())
    eng::presentation().hold_world(!eng::input().pointer_down());
}

void GameUI::click() {
  if (eng::AudioSource* s = ButtonsAudioS.get()) s->play();
}

// Multiplies the current speeds instead of setting them, so calls compound: two pauses in a row
// would give 1000000 × 1000000.
void GameUI::scale_pause_animations(float factor) {
  for (auto [anim, name] : {std::pair{&cont, "ContinueAnim"}, std::pair{&rest, "RestartAnim"},
                            std::pair{&home, "HomeAnim"}, std::pair{&pausePan, "losePan"},
                            std::pair{&gamePaused, "loaderTextAnim"}})
    if (eng::Animation* a = anim->get()) a->set_speed(name, a->speed(name) * factor);
}

void GameUI::PauseGame() {
  click();
  eng::Time& t = eng::engine().time;
  // A scale other than exactly 1 counts as paused, so the same call also resumes.
  if (t.time_scale != 1) {
    ContinueGame();
    return;
  }
  t.time_scale = t.time_scale / kPauseFactor;
  scale_pause_animations(kPauseFactor);
  if (eng::ui::Text* txt = pauseScoreText.get())
    txt->text = ArcadeLangSystem::text(9) + std::to_string(Score::score);
  if (eng::Object* p = pausePanel.get()) p->set_active(true);
  eng::presentation().hold_world(true);  // the world under the panel stands still
}

void GameUI::ContinueGame() {
  // Assigned, not multiplied back, because PauseGame() compares with exactly 1 and rounding could
  // miss it.
  eng::engine().time.time_scale = 1;
  click();
  if (eng::Object* p = pausePanel.get()) p->set_active(false);
  eng::presentation().hold_world(false);
  scale_pause_animations(1 / kPauseFactor);
}

void GameUI::LoadMenu() {
  eng::engine().time.time_scale = 1;
  click();
  if (keys::load(keys::tutorWasShown) == 0) keys::save(keys::ctrlSelectTime, 1);
  if (eng::Object* music = eng::engine().find("bgMusic")) eng::engine().destroy(music);
  SceneLoader::sceneID = 0;
  eng::engine().scenes.load("Preloader");
}

void GameUI::Restart() {
  click();
  eng::engine().scenes.load(eng::engine().scenes.active_index());
}

void GameUI::LoadMode(int dir) {
  click();
  // dir is an offset in scene order: from index 2, -1 gives 1, the levels scene.
  const int target = eng::engine().scenes.active_index() + dir;
  // The menu opens only unlocked levels, but its level buttons choose a level even when it
  // is locked; the way into levels mode from here must not open one.
  if (target == kLevelsScene)
    LevelSystem::LevelNum = LevelsManager::playable_level(LevelSystem::LevelNum);
  eng::engine().scenes.load(target);
}
