// The levels-mode balloon.
// For now only the values it shares with other components.
#pragma once

class LMBallController {
 public:
  /// 0 while arranging (balloon held), 1 while flying. 0 when the level scene starts.
  static inline int CanMove = 0;
};
