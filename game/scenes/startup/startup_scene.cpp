#include "game/scenes/startup/startup_scene.h"

#include "engine/core/engine.h"
#include "game/state/menu_start.h"

namespace game {

void build_startup_scene() {
  load_menu_start_values();
  eng::engine().scenes.load("Endless");
}

}  // namespace game
