// The prefab types only levels mode places, added to the kit's catalogue: Star, Checkpoint,
// Finish, WindTrap, the hazards Needle and SpawnTraps, and the decorations Cloud, Vane and
// Arrow; and the levels-mode behaviour of the kit's Saw, Bird, NeedleGun and ThunderCloud
// (LMSaw, LMBirdCtrl, LMNeedleEjectios, LMCloudTrap), with their fields.
#pragma once

namespace game::levels {

/// Adds the levels-mode types to kit::prefabs() once; later calls do nothing.
void register_level_prefabs();

}  // namespace game::levels
