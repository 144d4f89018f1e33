// The start-up scene (build index 0, "Startup"): every launch and every return to the menu
// passes here on the way to the consent question or the menu.
#pragma once

namespace game {

/// Builds the start-up scene: one object with `loading`.
void build_startup_scene();

}  // namespace game
