// Levels-mode balloon contacts: stars, checkpoints, finish.
// For now only the values it shares with other components.
#pragma once

class LMBallContact {
 public:
  /// Checkpoints passed minus one. -1 when the level scene starts.
  static inline int lastCheckPointNum = 0;
};
