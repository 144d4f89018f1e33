/*
 * Passes straight on to the scene whose index was left in SceneLoader::sceneID, using one object
 * whose start begins an asynchronous load.
 */
#include "game/scenes/preloader_stand_in.h"

#include "engine/core/engine.h"
#include "game/menu/SceneLoader.h"

namespace game {

namespace {
class LoadChosenScene : public eng::Behaviour<LoadChosenScene> {
 public:
  void start() override { eng::engine().scenes.load_async(SceneLoader::sceneID); }
};
}  // namespace

void build_preloader_stand_in() {
  eng::engine().create_object("Preloader")->add<LoadChosenScene>();
}

}  // namespace game
