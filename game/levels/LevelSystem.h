// Builds the current level in the levels scene.
// For now only the values it shares with other components.
#pragma once

class LevelSystem {
 public:
  /// Current level, from 0. Never set back; a restart keeps it.
  static inline int LevelNum = 0;
};
