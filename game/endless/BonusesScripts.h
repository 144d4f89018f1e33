// Kick bonuses held, loaded when the endless scene starts.
#pragma once

#include "engine/core/object.h"

class BonusesScripts : public eng::Behaviour<BonusesScripts> {
 public:
  /// Mirror of "BallKickBonusCount": +1 per pickup, -1 per kick.
  static inline int BallKickBonusCount = 0;

  void start() override;
};
