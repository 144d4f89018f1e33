// The preloader scene (build index 3, "Preloader").
#pragma once

namespace game {

/// Until the real preloader exists: a scene that loads SceneLoader.sceneID at once.
void build_preloader_scene();

}  // namespace game
