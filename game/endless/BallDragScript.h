// The kick control.
// For now only the values it shares with other components.
#pragma once

class BallDragScript {
 public:
  /// A kick is armed and the balloon is held. Set when the balloon starts.
  static inline bool canKick = false;
  /// The balloon is in a kick flight. False when the balloon starts.
  static inline bool wasKicked = false;
};
