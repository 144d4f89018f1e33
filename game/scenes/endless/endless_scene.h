// The endless-mode scene (build index 2, "Endless").
#pragma once

#include <memory>

#include "engine/render/shape.h"

namespace game {

/// Builds the endless-mode scene into the running scene (called by the scene manager).
void build_endless_scene();

/// The material every side-wall segment of the running endless scene shares: the run
/// screen colours it for the chosen location. Null before the scene is built.
std::shared_ptr<eng::Material> endless_wall_material();

}  // namespace game
