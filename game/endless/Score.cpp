/*
 * Compares the balloon's height with the next fireball row and counts at most one row per frame.
 * Each point also feeds the static coin counters that TasksInfinityMode pays out and resets.
 */
#include "game/endless/Score.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/state/saved_keys.h"

void Score::start() {
  rnd = eng::rng().range_int(10, 14);
  score = 0;
  maxScore = keys::load(keys::maxScore);
  if (!Ball) Ball = eng::engine().find_with_tag("Player");
}

void Score::update(float) {
  const eng::Object* ball = Ball.get();
  ::SpawnInfinityTraps* spawner = SpawnInfinityTraps.get();
  if (!ball || !spawner) return;
  // The next row has not been made yet; i stays put until it is.
  if (i >= static_cast<int>(spawner->FireBalls.size())) return;
  const eng::Object* row = spawner->FireBalls[static_cast<size_t>(i)].get();
  if (!row || ball->position().y < row->position().y) return;

  keys::raise(score);
  if (score == rnd) start_routine(spawner->SawSpawn());
  if (score % 7 == 0) {
    // Every seventh point takes 0.5 off the spacing, down to 6: 13 becomes 12.5. The speed
    // reward's time limit follows it.
    spawner->delatbtwfireballs = eng::clampf(spawner->delatbtwfireballs - 0.5f, 6, 15);
    TasksInfinityMode::timeLimit = spawner->delatbtwfireballs;
  }
  if (eng::ui::Text* t = scoreText.get()) t->text = std::to_string(score);
  i++;
  keys::raise(TasksInfinityMode::scoreWithKick);
  keys::raise(TasksInfinityMode::cristForScore);
}
