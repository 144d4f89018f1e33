/*
 * Turns physics contacts and elapsed time into a burst, a bonus or a knock for the endless-mode
 * balloon. Contact handlers sort by tag: needles, birds and saws burst it at once, while fire only
 * sets LoseTimerGO and leaves update() to count the grace down. These outcomes meet in Lose(),
 * which ends the run, saves its records and switches the balloon off last. Protection, grace and
 * coin count are static, so start() must clear them for each run, and GameContinue shares the
 * armour flag.
 */
#include "game/endless/BallContact.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/endless/BonusesScripts.h"
#include "game/endless/CristalScript.h"
#include "game/endless/GameContinue.h"
#include "game/endless/LoseScript.h"
#include "game/endless/Score.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/endless/cameraShake.h"
#include "game/lang/ArcadeLangSystem.h"
#include "game/menu/MoneyScript.h"
#include "game/state/saved_keys.h"

namespace {
eng::Object* main_camera_object() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->object() : nullptr;
}

void set_shown(eng::Object* o, bool on) {
  if (o) o->set_active(on);
}
}  // namespace

// ---- set-up ----------------------------------------------------------------------------

void BallContact::start() {
  // Statics outlive the balloon, so values left by the previous run are cleared here, including
  // the continue offer that GameContinue switches off once used.
  CoinsInOneGame = 0;
  eng::Object* cam = main_camera_object();
  tasksInfinityMode = cam ? cam->get<TasksInfinityMode>() : nullptr;
  fireballsKill = false;
  GameContinue::armor = false;
  GameContinue::showButton = true;
  LoseTimerGO = false;
  timer = 0;
  LoseTimer = 0;
  cameraShake = cam ? cam->get<::cameraShake>() : nullptr;
  armorLineSize = {1080, 50};
  set_health(1);
  wallContAudio = get_component<eng::AudioSource>();
  if (eng::AudioSource* a = wallContAudio.get()) a->volume = keys::load(keys::soundsVolume);
}

// A continue switches the balloon on again after Lose() emptied the bar, so the bar is refilled
// here.
void BallContact::on_enable() { set_health(1); }

bool BallContact::protectedNow() { return fireballsKill || GameContinue::armor; }

// ---- bars and grace ----------------------------------------------------------------------

void BallContact::update(float dt) {
  if (fireballsKill) {
    timer += dt;
    // The full width of 1080 divided by 67.5 per second gives 16 seconds, so the bar reaches zero
    // just as the bonus ends below.
    armorLineSize.x -= 67.5f * dt;
    if (eng::ui::Image* line = armorLine.get())
      if (auto* r = line->get_component<eng::ui::UIRect>()) r->set_size(armorLineSize);
    if (timer >= 16) {
      fireballsKill = false;
      timer = 0;
      set_shown(armorPanel.get(), false);
      // Restores the full width for the next bonus; the panel is hidden by now, so the jump is not
      // seen.
      armorLineSize = {1080, 50};
    }
  }

  eng::ui::Image* bar = healthLine.get();
  if (!LoseTimerGO) {
    // Out of the fire the bar regains 1 per second, so half a bar takes half a second. The lose
    // flag stops this, keeping the bar empty after a burst.
    if (!LoseScript::lose && bar) bar->set_fill_amount(bar->fill_amount + dt);
    return;
  }

  LoseTimer += dt;
  if (bar) {
    // A full bar drains in 1 / 1.8181 = 0.55 seconds, matching the grace below. The warning
    // therefore appears after about 0.275 seconds, at half a bar.
    bar->set_fill_amount(bar->fill_amount - 1.8181f * dt);
    if (bar->fill_amount <= 0.5f) show_danger(true);
  }
  if (LoseTimer >= 0.55f) {
    LoseTimerGO = false;
    LoseTimer = 0;
    show_danger(false);
    const eng::StoreTransaction change;  // the burst's records and its tally, saved as one
    Lose();
    keys::raise(TasksInfinityMode::KilledByFireballTotal);
    keys::save(keys::KilledByFireballTotal, TasksInfinityMode::KilledByFireballTotal);
  }
}

// ---- contacts ----------------------------------------------------------------------------

void BallContact::on_trigger_enter(eng::Object* other) {
  // Lose() switches the balloon off, so further contacts from the same step stop here. Its own
  // check would not keep the callers from raising their death tallies twice.
  if (!other || !is_active_and_enabled()) return;
  const std::string& tag = other->tag;
  if (tag == "FireBall") {
    if (!protectedNow()) {
      // Touching fire does not burst the balloon yet; update() does so after 0.55 seconds unless
      // on_trigger_exit() cancels the grace first.
      LoseTimerGO = true;
    } else if (other->name == "FireBall(Clone)") {
      // A fireball with exactly this name stays in the world and only the effect plays; one with
      // another name is destroyed below and may drop a coin.
      burst_effect();
    } else {
      // The coin takes the fireball's position, so the roll comes before the destroy.
      if (eng::rng().range_int(0, 100) >= 93) drop_coin(other->position());
      burst_effect();
      eng::engine().destroy(other);
    }
  } else if (tag == "NeedleEdge") {
    if (protectedNow()) return;
    const eng::StoreTransaction change;
    Lose();
    keys::raise(TasksInfinityMode::KilledByNeedleTotal);
    keys::save(keys::KilledByNeedleTotal, TasksInfinityMode::KilledByNeedleTotal);
  } else if (tag == "BallKickBonus") {
    GetBallKickBonus();
    eng::engine().destroy(other);
    start_routine(BonTextClear());
  } else if (tag == "FireballKillBonus") {
    GetFireballKillBonus();
    eng::engine().destroy(other);
    start_routine(BonTextClear());
  }
}

void BallContact::on_trigger_exit(eng::Object* other) {
  if (!other || other->tag != "FireBall" || !LoseTimerGO) return;
  // Leaving the fire discards the time spent in it: after 0.4 seconds inside, the next fireball
  // again allows the full 0.55.
  LoseTimerGO = false;
  LoseTimer = 0;
  show_danger(false);
}

void BallContact::on_collision_enter(const eng::Collision& c) {
  eng::Object* other = c.other;
  if (!other || !is_active_and_enabled()) return;
  const std::string& tag = other->tag;
  if (tag == "Bird") {
    if (protectedNow()) return;
    const eng::StoreTransaction change;
    Lose();
    keys::raise(TasksInfinityMode::KilledByBirdTotal);
    keys::save(keys::KilledByBirdTotal, TasksInfinityMode::KilledByBirdTotal);
  } else if (tag == "Wall") {
    play(0);
    if (::cameraShake* shake = cameraShake.get()) shake->start_routine(shake->camShake(0.15f));
  } else if (tag == "Saw") {
    // Saws have no death tally here, so the transaction inside Lose() is enough.
    if (!protectedNow()) Lose();
  } else if (tag == "BlackWall") {
    play(0);
  }
}

// ---- bonuses -----------------------------------------------------------------------------

void BallContact::GetBallKickBonus() {
  if (eng::ui::Text* t = bonText.get()) {
    t->text = ArcadeLangSystem::text(1);
    if (auto* a = t->get_component<eng::Animation>()) a->play("rewardForSpeedanim");
  }
  play(1);
  keys::raise(BonusesScripts::BallKickBonusCount);
  keys::save(keys::BallKickBonusCount, BonusesScripts::BallKickBonusCount);
}

void BallContact::GetFireballKillBonus() {
  // The bonus takes over protection from the armour, and any grace already running is cancelled so
  // that it cannot burst the balloon during the bonus.
  GameContinue::armor = false;
  LoseTimerGO = false;
  LoseTimer = 0;
  show_danger(false);
  if (eng::ui::Text* t = bonText.get()) {
    t->text = ArcadeLangSystem::text(2);
    if (auto* a = t->get_component<eng::Animation>()) a->play("rewardForSpeedanim");
  }
  play(1);
  fireballsKill = true;
  set_shown(armorPanel.get(), true);
}

eng::Routine BallContact::BonTextClear() {
  co_await eng::wait_seconds(2);
  if (eng::ui::Text* t = bonText.get()) t->text.clear();
}

// Credits one coin to the saved balance a frame after the drop, then hides the plus text one
// second later.
eng::Routine BallContact::GetCoin() {
  co_await eng::next_frame();
  play(2);
  eng::ui::Text* plus = tasksInfinityMode ? tasksInfinityMode->plusCristalsText.get() : nullptr;
  if (plus) {
    plus->object()->set_active(true);
    if (auto* a = plus->get_component<eng::Animation>()) a->play();
  }
  keys::raise(MoneyScript::intCristals);
  keys::save(keys::intCristals, MoneyScript::intCristals);
  co_await eng::wait_seconds(1);
  if (TasksInfinityMode* m = tasksInfinityMode.get())
    if (eng::ui::Text* t = m->plusCristalsText.get()) t->object()->set_active(false);
}

void BallContact::drop_coin(eng::Vec3 at) {
  eng::Object* coin = eng::engine().instantiate(coinTemplate.get(), at, eng::Quat::identity());
  if (!coin) return;
  if (auto* cs = coin->get<CristalScript>()) {
    // Marked as already collected, the coin flies to the balloon without being collected again by
    // a touch; GetCoin() here does the crediting.
    cs->first = true;
    cs->move = true;
  }
  if (auto* rb = coin->get<eng::Rigidbody>()) {
    rb->set_drag(0);
    rb->set_mass(0.01f);
    rb->set_use_gravity(false);
  }
  // As triggers, the coin's colliders overlap the balloon and hazards instead of pushing them.
  for (eng::Collider* col : coin->get_all_in_children<eng::Collider>(true)) col->set_trigger(true);
  // Stopping the earlier routine keeps its delayed hide from switching off the plus text shown for
  // this coin.
  if (coinRoutine) stop_routine(coinRoutine);
  coinRoutine = start_routine(GetCoin());
}

// ---- burst -------------------------------------------------------------------------------

void BallContact::Lose() {
  // Switched off by a burst already: a second strike in the same step changes nothing.
  if (!object()->active_in_hierarchy()) return;
  // The run's records, saved together.
  const eng::StoreTransaction change;
  // Set before the balloon goes off, this also stops update() from refilling the bar emptied next.
  LoseScript::lose = true;
  set_health(0);
  // A grace left running would burst the balloon again, armour or not, after a continue.
  LoseTimerGO = false;
  LoseTimer = 0;
  show_danger(false);
  burst_effect();
  if (Score::score > Score::maxScore) {
    Score::maxScore = Score::score;
    keys::save(keys::maxScore, Score::maxScore);
  }
  // The panel routine runs on LoseScript because the balloon is about to be switched off, which
  // would end a routine of its own.
  if (eng::Object* cam = main_camera_object())
    if (auto* ls = cam->get<LoseScript>()) ls->start_routine(ls->ShowLosePanel());
  if (eng::ui::Text* t = CoinsInOneText.get()) t->text = std::to_string(CoinsInOneGame);
  // Single-run bests are written only when they beat the stored value: 5 birds against a stored 7
  // saves nothing. The running total further down is saved regardless.
  if (keys::load(keys::KilledBirdMaxCountInOneGame) <
      TasksInfinityMode::KilledBirdMaxCountInOneGame)
    keys::save(keys::KilledBirdMaxCountInOneGame, TasksInfinityMode::KilledBirdMaxCountInOneGame);
  if (keys::load(keys::YSFCountInOneGame) < TasksInfinityMode::YSFCountInOneGame)
    keys::save(keys::YSFCountInOneGame, TasksInfinityMode::YSFCountInOneGame);
  keys::save(keys::YSFCountTotal, TasksInfinityMode::YSFCountTotal);
  // Kept last, since it disables the balloon's components; BallDragScript hides its kick message
  // in response.
  object()->set_active(false);
}

// ---- helpers -----------------------------------------------------------------------------

void BallContact::set_health(float fill) {
  if (eng::ui::Image* bar = healthLine.get()) bar->set_fill_amount(fill);
}

void BallContact::show_danger(bool on) {
  if (eng::ui::Image* bar = healthLine.get()) set_shown(bar->object()->child(1), on);
}

// The index is not range-checked, so callers must pass 0, 1 or 2. A missing source or an empty
// clip slot means silence.
void BallContact::play(int clip) {
  eng::AudioSource* a = wallContAudio.get();
  if (!a || !clips[static_cast<size_t>(clip)]) return;
  a->clip = clips[static_cast<size_t>(clip)];
  a->play();
}

void BallContact::burst_effect() {
  // Spawned as a separate object at the balloon's position, so it plays on after the balloon is
  // switched off. Protected fireball hits use it too.
  eng::Object* fx = eng::engine().instantiate(BallEmissionParticle.get(), object()->position(),
                                              eng::Quat::identity());
  if (!fx) return;
  if (auto* s = fx->get_in_children<eng::AudioSource>()) s->play();
  // The effect has no end of its own: its particles are gone well within this.
  eng::engine().destroy(fx, 2.5f);
}
