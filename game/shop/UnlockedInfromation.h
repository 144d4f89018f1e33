// New-unlock notices for balloons 1 … 13.
// For now only the values it shares with other components.
#pragma once

class UnlockedInfromation {
 public:
  /// Claimable but unclaimed balloons (shop badge). Recounted at each menu start.
  static inline int newThings = 0;
  /// The same count for the balloon-list badge; changes together with newThings.
  static inline int newBalloons = 0;
};
