// The game's icon on a phone's home screen, drawn from the world art: the first balloon on
// its string against the open sky.
#pragma once

#include "engine/render/painter.h"

namespace game::kit {

/// Paints the icon over the whole of `box`. A `maskable` icon keeps the balloon inside the
/// middle circle a launcher never cuts away (80 % of the side across) and its sky to the
/// edges; the plain one fills more of the square.
void draw_app_icon(eng::Painter& p, const eng::Rect& box, bool maskable);

}  // namespace game::kit
