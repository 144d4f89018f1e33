// The locations shop.
// For now only the values it shares with other components.
#pragma once

class LocationsManager {
 public:
  /// Chosen location, 0 … 5. Reloaded at each menu start.
  static inline int locNum = 0;
  /// Videos watched toward location 4. Reloaded at the locations shop start.
  static inline int forestLocAdsWatchCount = 0;
};
