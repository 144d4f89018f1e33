// Kick bonuses held.
// For now only the values it shares with other components.
#pragma once

class BonusesScripts {
 public:
  /// Mirror of "BallKickBonusCount". Loaded when the endless scene starts.
  static inline int BallKickBonusCount = 0;
};
