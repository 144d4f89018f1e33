#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/scenes/consent/consent_scene.h"
#include "game/scenes/endless/endless_scene.h"
#include "game/scenes/kit/ad_video_art.h"
#include "game/scenes/kit/catalogue.h"
#include "game/scenes/levels/levels_scene.h"
#include "game/scenes/menu/menu_scene.h"
#include "game/scenes/preloader/preloader_scene.h"
#include "game/scenes/startup/startup_scene.h"
#include "game/sound/sounds.h"

namespace game {

void register_scenes() {
  // What the engine's synthesiser and video screen show of the game.
  sound::install();
  install_ad_video_art();
  eng::SceneManager& scenes = eng::engine().scenes;
  scenes.add_scene(0, "Startup", build_startup_scene);
  scenes.add_scene(1, "Levels", build_levels_scene);
  scenes.add_scene(2, "Endless", build_endless_scene);
  scenes.add_scene(3, "Preloader", build_preloader_scene);
  scenes.add_scene(4, "Consent", build_consent_scene);
  scenes.add_scene(5, "Menu", build_menu_scene);
  kit::prefabs();  // every prefab type a level file may name, filled before a level is read
}

}  // namespace game
