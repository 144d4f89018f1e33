// The prefab types only levels mode places, added to the kit's catalogue: Star, Checkpoint,
// Finish, WindTrap and the decorations Cloud, Vane and Arrow.
#pragma once

namespace game::levels {

/// Adds the levels-mode types to kit::prefabs() once; later calls do nothing.
void register_level_prefabs();

}  // namespace game::levels
