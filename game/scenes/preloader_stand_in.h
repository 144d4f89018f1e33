// Until the real preloader exists: a scene that loads SceneLoader.sceneID at once.
#pragma once

namespace game {

void build_preloader_stand_in();

}  // namespace game
