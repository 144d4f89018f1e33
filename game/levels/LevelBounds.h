// On the root of every level template (tagged "Level"): the box the level camera stays in
// and the ordered checkpoints a continue puts the balloon back at.
#pragma once

#include <vector>

#include "engine/core/object.h"

class LevelBounds : public eng::Behaviour<LevelBounds> {
 public:
  /// Bounds of the level camera's position, world units.
  float leftLimit = 0;
  float rightLimit = 0;
  float downLimit = 0;
  float upLimit = 0;
  /// Respawn points in the order the balloon reaches them: entry k after k + 1 passed.
  std::vector<eng::ObjectRef> Checkpoints;
  /// Where the balloon waits when the level opens.
  eng::Vec3 start;
  /// The finish, where the goal preview glides to.
  eng::ObjectRef finish;
  /// The entry of the wall colour table the level's author chose, or -1 to draw one.
  int wallColor = -1;
};
