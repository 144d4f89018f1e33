/*
 * Runs the level's pause panel and the buttons that leave or reload the scene. Pausing slows
 * engine time almost to a stop rather than to zero and speeds the panel's animations up by the
 * same factor; continuing reverses both. Time scale and AddPropeller::firstStart outlive the
 * scene, so each exit has to leave them right for whatever loads next.
 */
#include "game/levels/LMGameUI.h"

#include <string>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "game/lang/LevelsLangSystem.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/WinScript.h"
#include "game/menu/SceneLoader.h"
#include "game/state/saved_keys.h"

namespace {
// Pausing divides the time scale by this and multiplies the animation speeds by it: 0.000001 times
// 1000000 is about 1, so animations on scaled time keep their normal pace.
constexpr float kPauseFactor = 1000000.0f;
constexpr int kLevelsScene = 1;
}  // namespace

void LMGameUI::start() {
  eng::engine().time.target_frame_rate = 45;
  // Restart may be pressed during a pause and does not touch the time scale, so the reloaded scene
  // restores it here.
  eng::engine().time.time_scale = 1;
  for (auto [anim, name] : {std::pair{&cont, "ContinueAnim"}, std::pair{&rest, "RestartAnim"},
                            std::pair{&home, "HomeAnim"}, std::pair{&pausePan, "losePan"},
                            std::pair{&gamePaused, "loaderTextAnim"}})
    if (eng::Animation* a = anim->get()) a->set_speed(name, 1);
  // LevelNum counts from 0: level 4 is shown as 5.
  if (eng::ui::Text* t = PausePanLevelNum.get())
    t->text = LevelsLangSystem::text(0) + std::to_string(LevelSystem::LevelNum + 1);
  if (eng::AudioSource* s = buttonsSource.get()) s->volume = keys::load(keys::soundsVolume);
}

void LMGameUI::update(float) {
  if (eng::input().back_pressed()) LoadMenu();
  // A finger may move the tool in the world even while paused: the world is drawn live then.
  if (eng::Object* p = pausePanel.get(); p && p->active_self())
    eng::presentation().hold_world(!eng::input().pointer_down());
}

void LMGameUI::play(int clip) {
  eng::AudioSource* s = buttonsSource.get();
  if (!s || clip < 0 || clip >= static_cast<int>(clips.size()) || !clips[static_cast<size_t>(clip)])
    return;
  s->play_one_shot(clips[static_cast<size_t>(clip)]);
}

void LMGameUI::scale_pause_animations(float factor) {
  // Scales the current speed instead of setting it, so calls must pair up: 1 becomes 1000000 on
  // pausing and about 1 again on continuing.
  for (auto [anim, name] : {std::pair{&cont, "ContinueAnim"}, std::pair{&rest, "RestartAnim"},
                            std::pair{&home, "HomeAnim"}, std::pair{&pausePan, "losePan"},
                            std::pair{&gamePaused, "loaderTextAnim"}})
    if (eng::Animation* a = anim->get()) a->set_speed(name, a->speed(name) * factor);
}

void LMGameUI::PauseGame() {
  play(0);
  eng::Time& t = eng::engine().time;
  // Any scale other than exactly 1 counts as paused, so the same button also resumes.
  if (t.time_scale != 1) {
    ContinueGame();
    return;
  }
  t.time_scale = t.time_scale / kPauseFactor;
  scale_pause_animations(kPauseFactor);
  if (eng::Object* p = pausePanel.get()) p->set_active(true);
  eng::presentation().hold_world(true);  // the world under the panel stands still
  if (eng::ui::Text* t2 = mainLevelNumText.get()) t2->object()->set_active(false);
}

void LMGameUI::ContinueGame() {
  eng::engine().time.time_scale = 1;
  play(0);
  if (eng::Object* p = pausePanel.get()) p->set_active(false);
  eng::presentation().hold_world(false);
  scale_pause_animations(1 / kPauseFactor);
  if (eng::ui::Text* t = mainLevelNumText.get()) t->object()->set_active(true);
}

// Leaves firstStart alone, unlike the other exits, so the recorded tool arrangement survives and
// can be brought back.
void LMGameUI::Restart() { eng::engine().scenes.load(eng::engine().scenes.active_index()); }

void LMGameUI::LoadMenu() {
  eng::engine().time.time_scale = 1;
  AddPropeller::firstStart = false;
  if (keys::load(keys::tutorWasShown) == 0) keys::save(keys::ctrlSelectTime, 1);
  if (eng::Object* music = eng::engine().find("bgMusic")) eng::engine().destroy(music);
  // The target index must be stored before the load, as only the name Preloader is passed on;
  // NextLevel does the same with 1.
  SceneLoader::sceneID = 0;
  eng::engine().scenes.load("Preloader");
}

void LMGameUI::NextLevel() {
  // Past the last level there is nothing to open; the button is hidden there.
  if (!WinScript::has_next_level()) return;
  eng::engine().time.time_scale = 1;
  AddPropeller::firstStart = false;
  // Raised before loading, so that the level scene opens with the new number.
  LevelSystem::LevelNum++;
  SceneLoader::sceneID = kLevelsScene;
  eng::engine().scenes.load("Preloader");
}

void LMGameUI::LoadMode(int dir) {
  eng::engine().time.time_scale = 1;
  play(0);
  AddPropeller::firstStart = false;
  // dir is an offset from the active scene's index: from scene 1, a dir of 1 loads scene 2. The
  // caller must keep the sum a valid index.
  eng::engine().scenes.load(eng::engine().scenes.active_index() + dir);
}
