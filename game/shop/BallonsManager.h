// The balloon collection.
// For now only the values it shares with other components.
#pragma once

class BallonsManager {
 public:
  /// Chosen balloon, 0 … 21. Reloaded at each menu start.
  static inline int ballNum = 0;
  /// Videos watched toward balloon 18. Reloaded at the balloon shop start.
  static inline int clockBallAdsWatchCount = 0;
  /// Videos watched toward balloon 19. Reloaded at the balloon shop start.
  static inline int cloudBallAdsWatchCount = 0;
  /// Videos watched toward balloon 20. Reloaded at the balloon shop start.
  static inline int planetBallAdsWatchCount = 0;
  /// Videos watched toward balloon 21. Reloaded at the balloon shop start.
  static inline int planetGreenBallAdsWatchCount = 0;
};
