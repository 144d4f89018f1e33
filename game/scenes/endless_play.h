// What the endless scene needs beyond its flight spine: the balloons' contacts and strings,
// the score and the managers on the main camera, the bonus drops, the run screen and the
// location backgrounds.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Canvas;
}
class SpawnInfinityTraps;

namespace game {

struct EndlessPlayParts {
  eng::Object* camera = nullptr;  ///< the main camera object, carrying the spawner
  eng::Object* balls = nullptr;   ///< BallsParent: one child per balloon kind
  eng::ui::Canvas* canvas = nullptr;
  SpawnInfinityTraps* spawner = nullptr;
};

/// Adds all of it to a scene being built (inside its BuildScope).
void add_endless_play(const EndlessPlayParts& parts);

}  // namespace game
