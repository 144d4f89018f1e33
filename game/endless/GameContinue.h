// Continue after a loss, and the armour that follows it.
// For now only the values it shares with other components.
#pragma once

class GameContinue {
 public:
  /// 3 s of armour after a continue. False when the balloon starts.
  static inline bool armor = false;
  /// The continue offer is still allowed in this run. True when the balloon starts.
  static inline bool showButton = false;
};
