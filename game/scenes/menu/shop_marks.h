// Small pieces the shop's tabs share: the chosen marker (drawn into the image's box, tinted
// by its colour) and the violet watch-a-video button.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/widgets.h"

namespace game::widgets {

/// A green round seal with a white tick: this one is chosen.
eng::ui::SpriteRef chosen_icon();

/// A violet button `name` with the video mark at its left end and its label (child "Text",
/// empty) beside it, at the bottom of its parent, `y` from it.
eng::ui::Button* watch_button(eng::Object* parent, const std::string& name, float y,
                              std::function<void()> on_click);

}  // namespace game::widgets
