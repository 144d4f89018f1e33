// The tools shop.
// For now only the values it shares with other components.
#pragma once

#include <array>

#include "game/state/saved_keys.h"

class InstrumentManager {
 public:
  /// Chosen tool, 0 … 4. Reloaded at each menu start.
  static inline int instrumentNum = 0;
  /// Videos watched toward tools 1, 2 and 4. A fresh array at each menu start; zeros, never
  /// missing, so a reward paid before the shop ever opened still has a slot.
  static inline std::array<int, keys::kVideoToolCount> toolsAdsWatchCount{};
};
