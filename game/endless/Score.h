// Endless-mode score counter.
// For now only the values it shares with other components.
#pragma once

class Score {
 public:
  /// Fireball rows passed in this run. 0 when the endless scene starts.
  static inline int score = 0;
  /// Best score, mirror of "maxScore". Loaded when the endless scene starts.
  static inline int maxScore = 0;
};
