// The levels-mode camera.
// For now only the values it shares with other components.
#pragma once

class LMCameraMove {
 public:
  /// The camera follows the balloon. False at app start only; not reset when a level
  /// scene opens.
  static inline bool gameStarted = false;
};
