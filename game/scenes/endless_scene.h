// Pieces of the endless-mode scene that other parts of the game reach for.
#pragma once

#include <memory>

#include "engine/render/shape.h"

namespace game {

/// The material every side-wall segment of the running endless scene shares: the run
/// screen colours it for the chosen location. Null before the scene is built.
std::shared_ptr<eng::Material> endless_wall_material();

}  // namespace game
