// Small pictures of the shop's tabs: the chosen marker. Drawn into the image's box, tinted by
// its colour.
#pragma once

#include "engine/ui/image.h"

namespace game::widgets {

/// A green round seal with a white tick: this one is chosen.
eng::ui::SpriteRef chosen_icon();

}  // namespace game::widgets
