// Drops a bonus pickup (kick or fireball-kill) above the camera every 20 to 29 seconds.
#pragma once

#include "engine/core/object.h"

class SpawnBonuses : public eng::Behaviour<SpawnBonuses> {
 public:
  eng::ObjectRef BallKickBonTemplate;      ///< tagged "BallKickBonus"
  eng::ObjectRef FireballKillBonTemplate;  ///< tagged "FireballKillBonus"

  void start() override;

 private:
  eng::Routine Spawn();
};
