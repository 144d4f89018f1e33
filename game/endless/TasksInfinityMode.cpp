/*
 * Pays coins during an endless run and counts minutes played. Score::update() raises the static
 * counters scoreWithKick and cristForScore; update() here turns them into coins and sets them back
 * to 0, while SpeedReward() times the climb through windows of fireball rows. Payouts go through
 * CoinReward(), which shows the plus-coin text, and the caller then starts ClosePlusCristalsText()
 * to hide it.
 */
#include "game/endless/TasksInfinityMode.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "game/endless/BallContact.h"
#include "game/endless/BallDragScript.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/lang/ArcadeLangSystem.h"
#include "game/menu/MoneyScript.h"
#include "game/state/saved_keys.h"

namespace {
void play(eng::AudioSource* source, const eng::ClipRef& clip) {
  if (!source || !clip) return;
  source->clip = clip;
  source->play();
}
}  // namespace

void TasksInfinityMode::start() {
  rewardAudio = get_component<eng::AudioSource>();
  // On or off, not proportional: quiet settings silence the rewards.
  if (eng::AudioSource* a = rewardAudio.get())
    a->volume = keys::load(keys::soundsVolume) <= 0.1f ? 0.0f : 1.0f;

  spawnInfinityTraps = get_component<SpawnInfinityTraps>();
  // The hub picks its balloon in awake(), so Ball is already set when this start() reads it.
  if (PropellerController* hub = propellerController.get()) Ball = hub->Ball;
  if (eng::Object* b = Ball.get()) ballContact = b->get<BallContact>();
  timer = 0;

  playedCount = keys::load(keys::playedCount);
  KilledByBirdTotal = keys::load(keys::KilledByBirdTotal);
  KilledByFireballTotal = keys::load(keys::KilledByFireballTotal);
  KilledByNeedleTotal = keys::load(keys::KilledByNeedleTotal);
  KilledBirdCountTotal = keys::load(keys::KilledBirdCountTotal);
  YSFCountTotal = keys::load(keys::YSFCountTotal);

  // The per-run counters restart at 0, while the totals above carry on from their saved values.
  KilledBirdMaxCountInOneGame = 0;
  YSFCountInOneGame = 0;
  scoreWithKick = 0;
  cristForScore = 0;
  timeLimit = 13;
  windowLimit = timeLimit;
}

void TasksInfinityMode::update(float dt) {
  // Play time, outside the loss state.
  if (!LoseScript::lose) timer += dt;
  // Each full minute adds one to the saved count; a part minute left at the end of the run is not
  // stored.
  if (timer >= 60) {
    keys::raise(playedCount);
    timer = 0;
    keys::save(keys::playedCount, playedCount);
  }

  if (Ball) {
    SpeedReward(dt);

    // One coin per 20 points.
    if (cristForScore >= 20) {
      play(rewardAudio.get(), rewardClips[1]);
      if (eng::Animation* a = scoreAnim.get()) a->play();
      CoinReward();
      start_routine(ClosePlusCristalsText());
      cristForScore = 0;
    }
  }

  // Points scored since before the kick count too: a kick after 3 points pays at once.
  if (scoreWithKick > 2 && BallDragScript::wasKicked) {
    CoinReward();
    if (eng::ui::Text* t = plusCristalsText.get())
      if (auto* a = t->get_component<eng::Animation>()) a->play("plusCristalanim");
    start_routine(ClosePlusCristalsText());
    // Three more points are needed for the next coin, which can come from the same kick while
    // wasKicked holds. PropellerController clears that flag on the next touch.
    scoreWithKick = 0;
  }
}

// Windows are rows 1 to 7, 8 to 14, ...: six spacings each, timed only while the balloon is
// inside one.
void TasksInfinityMode::SpeedReward(float dt) {
  const eng::Object* ball = Ball.get();
  const SpawnInfinityTraps* sp = spawnInfinityTraps.get();
  if (!ball || !sp) return;
  const size_t first = static_cast<size_t>(fbNum), last = first + 6;
  if (last >= sp->FireBalls.size()) return;  // the window's end row is not made yet
  const eng::Object* end = sp->FireBalls[last].get();
  if (!end) return;
  const float y = ball->position().y;

  const eng::Object* begin = sp->FireBalls[first].get();
  if (begin && y >= begin->position().y && y < end->position().y) {
    // Falling back below the first row stops the clock but keeps the time already counted.
    speedTime += dt;
    if (speedTime >= windowLimit) {
      // Too slow: the streak breaks.
      if (eng::ui::Text* t = rewardForSpeedText.get()) t->text.clear();
      rFSTCount = 0;
      rFSTCountCheck = 0;
    }
  }

  if (y < end->position().y) return;
  // With a limit of 13, a climb of 12 s pays and one of 14 s does not; the window is finished
  // either way.
  if (speedTime <= windowLimit) {
    play(rewardAudio.get(), rewardClips[0]);
    keys::raise(rFSTCount);
    keys::raise(rFSTCountCheck);
    if (BallContact* bc = ballContact.get())
      if (eng::ui::Text* t = bc->bonText.get()) t->text.clear();
    if (eng::ui::Text* t = rewardForSpeedText.get()) {
      t->text = ArcadeLangSystem::text(0) + "\nx" + std::to_string(rFSTCount);
      if (auto* a = t->get_component<eng::Animation>()) a->play("rewardForSpeedanim");
    }
    keys::raise(YSFCountInOneGame);
    keys::raise(YSFCountTotal);
    // Every third fast window in a row pays a coin. Only the check counter restarts, so the
    // message runs on to x4 and x5, and the next coin comes at x6.
    if (rFSTCountCheck >= 3) {
      CoinReward();
      rFSTCountCheck = 0;
      start_routine(ClosePlusCristalsText());
    }
  }
  speedTime = 0;
  // Moves from rows 1 to 7 on to rows 8 to 14; the gap between rows 7 and 8 is not timed.
  fbNum += 7;
  // The limit is copied once per window, so a change made by Score does not alter a window already
  // being timed.
  windowLimit = timeLimit;
}

void TasksInfinityMode::CoinReward() {
  play(rewardAudio.get(), rewardClips[1]);
  keys::raise(MoneyScript::intCristals);
  // Saved at once, so the coin is kept however the run ends. The per-run count raised next is what
  // makes GameContinue offer "Collect X2".
  keys::save(keys::intCristals, MoneyScript::intCristals);
  keys::raise(BallContact::CoinsInOneGame);
  if (eng::ui::Text* t = plusCristalsText.get()) t->object()->set_active(true);
}

eng::Routine TasksInfinityMode::ClosePlusCristalsText() {
  // Long enough to read the text; every CoinReward() needs this routine after it, or the text
  // stays on.
  co_await eng::wait_seconds(2);
  if (eng::ui::Text* t = plusCristalsText.get()) t->object()->set_active(false);
}
