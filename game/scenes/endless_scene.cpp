#include "engine/core/engine.h"
#include "game/scenes/scenes.h"

namespace game {

void build_endless_scene() {}

}  // namespace game
