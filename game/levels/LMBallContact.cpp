/*
 * Turns the balloon's collisions and triggers into game events, chosen by the other object's tag.
 * Hazards lead to Lose, while stars and checkpoints update static counters that outlive this
 * component, which is why start resets them. The finish and the burst both hand over to scripts on
 * the main camera, and wasFinished keeps a later burst from bringing up the lose panel.
 */
#include "game/levels/LMBallContact.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/levels/CheckpointScript.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LMLoseScript.h"
#include "game/levels/LMWindTrap.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/StarsManager.h"
#include "game/levels/WinScript.h"
#include "game/state/saved_keys.h"

namespace {

// Effects are one-shot particles: gone once they have played.
constexpr float kEffectLife = 3;

// The stars collected in the current level, the list grown to hold it; null without a level.
int* stars_of_current_level() {
  std::vector<int>& stars = StarsManager::LevelsStarsCount;
  const int n = LevelSystem::LevelNum;
  // With level 4 and a list of 2, the list grows to 5 and the new entries are 0. A negative level
  // skips this and yields null below. Growing can move the storage, so callers use the pointer at
  // once and do not keep it.
  if (n >= static_cast<int>(stars.size())) stars.resize(static_cast<size_t>(n) + 1, 0);
  return n >= 0 ? &stars[static_cast<size_t>(n)] : nullptr;
}

eng::Object* main_camera_object() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->object() : nullptr;
}

}  // namespace

void LMBallContact::start() {
  wasFinished = false;
  if (int* stars = stars_of_current_level()) *stars = 0;
  rb = get_component<eng::Rigidbody>();
  lastCheckPointNum = -1;
  wallContAudio = get_component<eng::AudioSource>();
  if (eng::AudioSource* a = wallContAudio.get()) a->volume = keys::load(keys::soundsVolume);
}

void LMBallContact::play(int clip) {
  eng::AudioSource* a = wallContAudio.get();
  // The index itself is not checked: callers must pass 0 to 2. An unset clip is silently skipped.
  if (!a || !clips[static_cast<size_t>(clip)]) return;
  a->play_one_shot(clips[static_cast<size_t>(clip)]);
}

// Returns the copy so that the caller can start its sound, or null when no template is set. Its
// removal is already scheduled here, so callers need not clean up.
eng::Object* LMBallContact::effect(const eng::ObjectRef& tmpl, eng::Vec3 at) {
  const eng::Object* t = tmpl.get();
  if (!t) return nullptr;
  eng::Object* fx = eng::engine().instantiate(t, at, eng::Quat::identity());
  eng::engine().destroy(fx, kEffectLife);
  return fx;
}

void LMBallContact::on_collision_enter(const eng::Collision& c) {
  // Contacts that still arrive after Lose has switched the balloon off are ignored.
  if (!c.other || !is_active_and_enabled()) return;
  const std::string& tag = c.other->tag;
  if (tag == "NeedleEdge" || tag == "Saw" || tag == "Bird")
    Lose();
  else if (tag == "Level" || tag == "Wall")
    play(0);
}

void LMBallContact::on_trigger_enter(eng::Object* other) {
  if (!other || !is_active_and_enabled()) return;
  const std::string& tag = other->tag;
  if (tag == "LMSmallNeedle" || tag == "FireBall") {
    Lose();
  } else if (tag == "Star") {
    play(2);
    effect(StarExplosion, other->position());
    if (int* stars = stars_of_current_level()) ++*stars;
    // Switched off at once as well, so that a second touch in the same step counts nothing.
    other->set_active(false);
    eng::engine().destroy(other);
  } else if (tag == "Checkpoint") {
    CheckpointScript* cp = other->get_in_parent<CheckpointScript>();
    // Checked makes a checkpoint count once, however often the balloon re-enters it.
    if (!cp || cp->Checked) return;
    play(1);
    if (eng::ui::Text* t = checkpointText.get()) {
      t->object()->set_active(true);
      // Without this, a checkpoint passed 1.5 s after another would lose its banner after 0.5 s,
      // when the older timer ran out.
      if (bannerRoutine) stop_routine(bannerRoutine);
      bannerRoutine = start_routine(HideCheckpointText());
    }
    cp->Checked = true;
    // Starts from -1, so the first checkpoint gives 0 and the third gives 2.
    lastCheckPointNum++;
  } else if (tag == "Finish") {
    if (wasFinished) return;
    if (eng::Object* fx = effect(WinParticle, object()->position() - eng::Vec3{0, 0, 1}))
      if (auto* s = fx->get<eng::AudioSource>()) {
        s->volume = keys::load(keys::soundsVolume);
        s->play();
      }
    // The routine is started on the camera's script, so it does not belong to the balloon, which
    // can still burst during the win.
    if (eng::Object* cam = main_camera_object())
      if (auto* win = cam->get<WinScript>()) win->start_routine(win->WinSequence());
    if (auto* motion = get_component<LMBallController>()) motion->UpMoveSpeed = 0;
    wasFinished = true;
  }
}

void LMBallContact::on_trigger_stay(eng::Object* other) {
  // Wind acts only in flight; while the level is being arranged CanMove is 0 and the balloon is
  // not pushed.
  if (!other || other->tag != "WindTrap" || LMBallController::CanMove != 1) return;
  const LMWindTrap* trap = other->get_in_parent<LMWindTrap>();
  eng::Rigidbody* body = rb.get();
  if (trap && body) body->add_force(trap->object()->up() * trap->windForce);
}

eng::Routine LMBallContact::HideCheckpointText() {
  co_await eng::wait_seconds(2);
  if (eng::ui::Text* t = checkpointText.get()) t->object()->set_active(false);
  // Marks that no hide is pending, so the next checkpoint has no finished routine to stop.
  bannerRoutine = 0;
}

void LMBallContact::Lose() {
  // Switched off by a burst already: a second strike in the same step changes nothing.
  if (!object()->active_in_hierarchy()) return;
  if (eng::Object* fx = effect(BallEmissionParticle, object()->position() - eng::Vec3{0, 0, 1}))
    if (auto* s = fx->get<eng::AudioSource>()) s->play();
  object()->set_active(false);
  if (wasFinished) return;
  if (eng::Object* cam = main_camera_object())
    if (auto* lose = cam->get<LMLoseScript>()) lose->start_routine(lose->ShowLosePanel());
}
