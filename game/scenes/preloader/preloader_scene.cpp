#include "game/scenes/preloader/preloader_scene.h"

#include "engine/core/engine.h"
#include "game/menu/SceneLoader.h"

namespace game {

namespace {
class LoadChosenScene : public eng::Behaviour<LoadChosenScene> {
 public:
  void start() override { eng::engine().scenes.load_async(SceneLoader::sceneID); }
};
}  // namespace

void build_preloader_scene() { eng::engine().create_object("Preloader")->add<LoadChosenScene>(); }

}  // namespace game
