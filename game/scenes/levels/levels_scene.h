// The levels-mode scene (build index 1, "Levels").
#pragma once

namespace game {

/// Builds the levels scene: the chosen level (LevelSystem.LevelNum) from its file, the
/// balloons, the placement editor and the level screen with its panels.
void build_levels_scene();

}  // namespace game
