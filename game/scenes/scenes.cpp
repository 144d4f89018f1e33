#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/scenes/preloader_stand_in.h"
#include "game/state/menu_start.h"

namespace game {

namespace {
// Scenes whose contents land later are empty rooms with their names, so loads by index or
// name already work everywhere.
void build_empty_scene() {}

// Until the start-up chain exists the game opens straight into a run, after loading what the
// menu would have loaded.
void build_startup_stand_in() {
  load_menu_start_values();
  eng::engine().scenes.load("Endless");
}
}  // namespace

bool levels_mode_ready() { return false; }

void register_scenes() {
  eng::SceneManager& scenes = eng::engine().scenes;
  scenes.add_scene(0, "Startup", build_startup_stand_in);
  scenes.add_scene(1, "Levels", build_empty_scene);
  scenes.add_scene(2, "Endless", build_endless_scene);
  scenes.add_scene(3, "Preloader", build_preloader_stand_in);
  scenes.add_scene(4, "Consent", build_empty_scene);
  scenes.add_scene(5, "Menu", build_empty_scene);
}

}  // namespace game
