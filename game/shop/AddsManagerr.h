// The rewarded-video layer and the reward dispatch.
// For now only the values it shares with other components.
#pragma once

#include <string>

class AddsManagerr {
 public:
  /// What the next finished video pays. Never cleared: every offer sets it before it
  /// shows a video.
  static inline std::string RewardName;
};
