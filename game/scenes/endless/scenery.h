// The endless column's side walls: WallsSpawn with its twelve segment templates (six
// heights, a matching pair each) and the bottom pair, on one shared material that the run
// screen colours for the chosen location.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/render/shape.h"

namespace game::endless {

/// Adds WallsSpawn to the main camera `cam` with its segments under a new "Walls" object;
/// returns the walls' shared material.
std::shared_ptr<eng::Material> add_side_walls(eng::Object* cam);

}  // namespace game::endless
