#include "game/endless/TasksInfinityMode.h"

#include "game/state/saved_keys.h"

void TasksInfinityMode::start() {
  playedCount = keys::load(keys::playedCount);
  KilledByBirdTotal = keys::load(keys::KilledByBirdTotal);
  KilledByFireballTotal = keys::load(keys::KilledByFireballTotal);
  KilledByNeedleTotal = keys::load(keys::KilledByNeedleTotal);
  KilledBirdCountTotal = keys::load(keys::KilledBirdCountTotal);
  YSFCountTotal = keys::load(keys::YSFCountTotal);
  KilledBirdMaxCountInOneGame = 0;
  YSFCountInOneGame = 0;
  scoreWithKick = 0;
  cristForScore = 0;
  timeLimit = 13;
}
