// Small pictures of the shop's tabs and the gift: the chosen marker, the lock over a
// location not yet owned, the gift box. Drawn into the image's box, tinted by its colour.
#pragma once

#include "engine/ui/image.h"

namespace game::widgets {

/// A green round seal with a white tick: this one is chosen.
eng::ui::SpriteRef chosen_icon();
/// A gold padlock: not owned yet.
eng::ui::SpriteRef lock_icon();
/// A red gift box with a gold ribbon and bow.
eng::ui::SpriteRef gift_icon();

}  // namespace game::widgets
