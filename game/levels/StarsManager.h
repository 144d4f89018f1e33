// The stars on the menu's level buttons.
// For now only the values it shares with other components.
#pragma once

#include <vector>

#include "game/state/saved_keys.h"

class StarsManager {
 public:
  /// Saved best stars per level button; the current level's entry counts this attempt.
  /// A fresh array at each menu start. Starts with one zero per level rather than empty,
  /// so a level scene opened without the menu can count its stars.
  static inline std::vector<int> LevelsStarsCount = std::vector<int>(keys::kLevelCount);
};
