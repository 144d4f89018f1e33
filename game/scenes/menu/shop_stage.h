// A small menu that holds the shop and the new-unlock notice until the main menu has them:
// the camera, a canvas with a shop button and a play button, the shop frame and the notice
// frame. The menu start's values are loaded as the main menu loads them.
#pragma once

namespace game {

/// Builds the stage scene (registered as "Menu" until the main menu lands).
void build_shop_stage_scene();

}  // namespace game
