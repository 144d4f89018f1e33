// Stacks the side-wall segments at x = -10 and x = 10 and keeps 30 of them ahead of the
// balloon.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"

class WallsSpawn : public eng::Behaviour<WallsSpawn> {
 public:
  eng::ObjectRef Balloon;  ///< found by the tag "Player" at scene start
  eng::ObjectRef Walls;    ///< parent of every segment made
  /// Entry k of the two arrays is a pair of the same height.
  std::array<eng::ObjectRef, 6> LeftWallObj;
  std::array<eng::ObjectRef, 6> RightWallObj;
  /// Stacked segments from the bottom up; the scene supplies the bottom one of each side.
  std::vector<eng::ObjectRef> LeftWallsList;
  std::vector<eng::ObjectRef> RightWallsList;

  void start() override;

 private:
  /// Puts a matching pair on top of entry e of each list.
  void stack_on(int e);
  eng::Routine Climb();
};
