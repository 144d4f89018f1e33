// The endless-mode scene (build index 2, "Endless").
#pragma once

namespace game {

/// Builds the endless-mode scene into the running scene (called by the scene manager).
void build_endless_scene();

}  // namespace game
