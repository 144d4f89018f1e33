// The preloader scene (build index 3, "Preloader").
#pragma once

namespace game {

/// Builds the preloader: the chosen balloon spinning over the sky, the progress bar and the
/// percentage under it.
void build_preloader_scene();

}  // namespace game
