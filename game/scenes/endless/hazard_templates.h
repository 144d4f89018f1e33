// The endless mode's hazard and pickup templates: the kit's prefabs with the endless
// behaviour and its tuning, and the clean-up 150 units below the balloon on everything that
// has no removal rule of its own.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace game::endless {

/// A fireball of kind 0 to 2 burning the balloon with its flames; with min_size < max_size it
/// takes a random size from that range when copied.
eng::Object* fireball_template(const std::string& name, int kind, float min_size, float max_size);
/// A needle gun firing its volleys of coloured needles.
eng::Object* needle_gun_template();
/// A bird crossing the column.
eng::Object* bird_template();
/// A coin that flies to the balloon once collected.
eng::Object* coin_template();
/// Thunder cloud variant 0 to 5, striking once a second after it appears.
eng::Object* thunder_cloud_template(int variant);
/// Black wall variant 0 to 2 (5.5, 7 and 8.5 long), put at a random sideways place.
eng::Object* black_wall_template(int variant);
/// A saw sliding up and down.
eng::Object* saw_template();
/// The two bonus bubbles.
eng::Object* kick_bonus_template();
eng::Object* fireball_kill_bonus_template();

}  // namespace game::endless
