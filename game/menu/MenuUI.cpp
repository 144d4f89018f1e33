/*
 * Runs the main menu by switching panels on and off and storing the player's choices in static
 * members that other components read. awake restores the saved balance and settings and prepares
 * the sound; start relies on that when it plays the music. In each frame, update handles Back
 * first and then hides the title while a panel covers it. Starting a level takes two calls:
 * SetLevelNum stores the level, then LoadLevel checks it and goes through the preloader.
 * References that are not set are skipped.
 */
#include "game/menu/MenuUI.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/menu/MoneyScript.h"
#include "game/menu/SceneLoader.h"
#include "game/menu/SettingsScript.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/state/saved_keys.h"

namespace {
constexpr const char* kAdsManagerCopy = "AdsManager(Clone)";
constexpr float kTitleTurn = -80;  // degrees a second about the depth axis
}  // namespace

bool MenuUI::shown(const eng::ObjectRef& panel) {
  eng::Object* p = panel.get();
  return p && p->active_self();
}

void MenuUI::set_shown(const eng::ObjectRef& panel, bool on) {
  if (eng::Object* p = panel.get()) p->set_active(on);
}

void MenuUI::click() {
  if (eng::AudioSource* s = clickAudioS.get()) s->play();
}

// Runs from start, after awake, so the control scheme read here replaces the one
// SettingsScript::Initialisation put in the same static.
void MenuUI::LoadChoices() {
  BallonsManager::ballNum = keys::load(keys::ballNum);
  InstrumentManager::instrumentNum = keys::load(keys::instrumentNum);
  LocationsManager::locNum = keys::load(keys::locNum);
  SettingsScript::controlSetNum = keys::load(keys::controlSetNum.name, {0, 0, 1});
}

void MenuUI::awake() {
  eng::Engine& e = eng::engine();
  if (MoneyScript* m = moneyScript.get()) m->LoadMoney();
  if (SettingsScript* s = setScript.get()) s->Initialisation();
  if (eng::Object* music = bgMusic.get()) {
    bgAudio = music->get<eng::AudioSource>();
    if (eng::AudioSource* a = bgAudio.get())
      a->clip = bgClips[static_cast<size_t>(eng::rng().range_int(0, 1))];
    e.dont_destroy_on_load(music);
  }
  if (eng::Object* c = canvas.get()) clickAudioS = c->get<eng::AudioSource>();
  // A manager made on an earlier visit outlives its scene, so it is looked up by name before
  // another is made.
  if (!e.find(kAdsManagerCopy))
    if (const eng::Object* t = AdsManager.get()) {
      eng::Object* m = e.instantiate(t, {0, 0, 0}, eng::Quat::identity());
      e.dont_destroy_on_load(m);
    }
}

void MenuUI::start() {
  if (eng::Object* title = balloonGameName.get()) title->set_parent(nullptr, true);
  tutorWasShown = keys::load(keys::tutorWasShown);
  if (eng::AudioSource* a = bgAudio.get()) a->play();
  eng::engine().time.time_scale = 1;
  LoadChoices();
  // Saved as soon as the hint appears, not when it is closed, so quitting with it open still uses
  // it up.
  if (keys::load(keys::ctrlSelectTime) == 1 && tutorWasShown == 0) {
    set_shown(CtrlChooseTutorPan, true);
    keys::save(keys::tutorWasShown, 1);
  }
}

void MenuUI::update(float dt) {
  if (eng::input().back_pressed()) {
    click();
    // The control hint and the unlock notice are not closed by Back.
    set_shown(shopPanel, false);
    set_shown(settingsPanel, false);
    set_shown(LevelScroll, false);
    set_shown(resetPanel, false);
  }
  // Read after Back has closed its panels, so the title returns in the same frame.
  const bool any = shown(shopPanel) || shown(settingsPanel) || shown(LevelScroll) ||
                   shown(CtrlChooseTutorPan) || shown(unlockPan);
  set_shown(balloonGameName, !any);
  for (const eng::ObjectRef& part : titleParts) set_shown(part, !any);
  if (eng::Object* title = balloonGameName.get()) title->rotate({0, 0, kTitleTurn * dt});
}

void MenuUI::OpenPanel() {
  click();
  set_shown(shopPanel, !shown(shopPanel));
  set_shown(settingsPanel, false);
}

void MenuUI::SettingsPanel() {
  click();
  set_shown(settingsPanel, !shown(settingsPanel));
  set_shown(shopPanel, false);
  set_shown(resetPanel, false);
}

void MenuUI::LevelScrollActive() {
  click();
  set_shown(LevelScroll, !shown(LevelScroll));
}

void MenuUI::SetLevelNum(int levelNum) {
  click();
  LevelSystem::LevelNum = levelNum;
}

void MenuUI::LoadLevel(int level) {
  // Level numbers count from 0: with 3 levels unlocked, 0 to 2 pass and 3 does nothing.
  if (LevelsManager::UnlockedLevels - 1 < LevelSystem::LevelNum) return;
  // Set before the load, because the preloader takes its target from this static.
  SceneLoader::sceneID = level;
  eng::engine().scenes.load("Preloader");
}

void MenuUI::Exit() {
  click();
  eng::engine().request_quit();
}

void MenuUI::DeleteKeys() {
  click();
  eng::store().delete_all();  // one statement: a kill keeps every key or none
  // Start over as a fresh install does: the values this scene loaded would otherwise stay
  // in play (a coin picked up in the next run would write the old balance back).
  eng::Engine& e = eng::engine();
  // The music is kept across scene changes, so loading scene 0 alone would not remove it.
  if (eng::Object* music = bgMusic.get()) e.destroy(music);
  SceneLoader::sceneID = 0;
  e.scenes.load(0);
}

void MenuUI::CtrlTutorClose() {
  click();
  set_shown(CtrlChooseTutorPan, false);
}

void MenuUI::AskDeleteKeys() {
  click();
  set_shown(resetPanel, true);
}

void MenuUI::CancelDeleteKeys() {
  click();
  set_shown(resetPanel, false);
}
