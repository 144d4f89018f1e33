// The menu's level list: unlock state and opened-marks.
// For now only the values it shares with other components.
#pragma once

#include <array>

#include "game/state/saved_keys.h"

class LevelsManager {
 public:
  /// Unlocked level count, mirror of "UnlockedLevels". Reloaded at each menu start.
  static inline int UnlockedLevels = 0;
  /// Opened-marks of the levels. A fresh array at each menu start; zeros, never missing, so
  /// a level scene opened without the menu still has them.
  static inline std::array<int, keys::kLevelCount> NewLevel{};
};
