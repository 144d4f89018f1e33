// The six location backgrounds, in the order of the locations shop: a stack of three tiles
// recycled around the camera with parallax (ScrollBG), a far object that stays in view, and
// for the underwater location the light rays and the fish.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game::kit {

inline constexpr int kLocationCount = 6;
/// Height of one background tile; tiles are stacked this far apart.
inline constexpr float kTileHeight = 40;

/// The background template of location `loc`: 0 sky, 1 sunset, 2 night, 3 underwater (with
/// fish), 4 forest, 5 space. Its child 0 is the recycled tile stack.
eng::Object* make_location_background(int loc);

/// A live copy of location `loc`'s background placed for a main camera at height 0, as the
/// endless run places it (the menu, the consent question and the preloader stand on it).
eng::Object* place_location_background(int loc);

/// A picture of location `loc` for the shop, from the same art as its background: the view a
/// run opens on (the first tile, the far object or, underwater, the light rays and fish)
/// between side walls of colour `wall`. Fills the image's box, tinted by its colour; with a
/// `corner` radius, as a white card with rounded corners and the picture set into it.
eng::ui::SpriteRef location_preview(int loc, eng::Color wall, float corner = 0);

/// All six, index = location.
std::vector<eng::Object*> make_location_backgrounds();

}  // namespace game::kit
