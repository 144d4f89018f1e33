/*
 * Creates a single object and leaves the scene's work to its component.
 */
#include "game/scenes/startup/startup_scene.h"

#include "engine/core/engine.h"
#include "game/menu/loading.h"

namespace game {

void build_startup_scene() {
  eng::Engine::BuildScope scope;
  eng::engine().create_object("Loading")->add<loading>();
}

}  // namespace game
