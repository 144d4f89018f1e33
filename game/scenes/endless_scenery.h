// The six location backgrounds of the endless mode, in the order of the locations shop.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace game::scenery {

inline constexpr int kLocationCount = 6;
/// Height of one background tile; tiles are stacked this far apart.
inline constexpr float kTileHeight = 40;

/// Background templates, index = location: 0 sky, 1 sunset, 2 night, 3 underwater (with
/// fish), 4 forest, 5 space. Each root's child 0 is the recycled tile stack.
std::vector<eng::Object*> make_location_backgrounds();

}  // namespace game::scenery
