// The timed gift, every 8 hours.
// For now only the values it shares with other components.
#pragma once

class PresentTimeSystem {
 public:
  /// 1 when the gift can be collected. Set back at each new wait.
  static inline int giftReady = 0;
};
