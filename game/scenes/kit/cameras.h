// The two cameras of a play scene: the perspective main camera that draws the world and
// carries the scene's managers, and the orthographic touch camera riding on it that maps a
// finger to the world point under it.
#pragma once

#include "engine/core/object.h"

namespace eng {
class Camera;
}

namespace game::kit {

/// Where the main camera stands and what it shows behind the world.
struct CameraDef {
  float distance = 49.17f;  ///< in front of the play plane (z = -distance)
  float height = 0;         ///< starting height
  eng::Color sky = eng::Color::rgba8(118, 200, 255);  ///< background before any backdrop
  float far_clip = 500;
};

struct Cameras {
  eng::Object* main = nullptr;   ///< "Main Camera", tagged "MainCamera"
  eng::Camera* touch = nullptr;  ///< on its child "TouchCamera"
};

/// Makes both cameras as live objects of the scene being built.
Cameras make_cameras(const CameraDef& def);

}  // namespace game::kit
