// The prefab types only levels mode places, added to the kit's catalogue: Star, Checkpoint,
// Finish, WindTrap, the hazards Needle and SpawnTraps, and the decorations Cloud, Vane and
// Arrow; and the levels-mode behaviour of the kit's Saw, Bird, NeedleGun and ThunderCloud
// (LMSaw, LMBirdCtrl, LMNeedleEjectios, LMCloudTrap), with their fields.
#pragma once

#include "game/scenes/kit/catalogue.h"

namespace game::levels {

/// Adds the levels-mode types to `c`, which holds the kit's already (kit::prefabs() does).
void add_level_prefabs(kit::Catalogue& c);

}  // namespace game::levels
