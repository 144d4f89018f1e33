// Endless-mode balloon contacts, pickups and bursting.
// For now only the values it shares with other components.
#pragma once

class BallContact {
 public:
  /// Coins picked up in this run. 0 when the balloon starts.
  static inline int CoinsInOneGame = 0;
  /// The 16 s fireball-kill bonus is running. False when the balloon starts.
  static inline bool fireballsKill = false;
};
