// The level screen: the placement panel with the editor's buttons and force slider, the
// level caption, the hint line, the checkpoint banner, the pause button and pause panel.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Canvas;
class Text;
}  // namespace eng::ui
class AddPropeller;
class LMGameUI;

namespace game::levels {

struct LevelScreen {
  AddPropeller* editor = nullptr;             ///< on "AddPropellerPanel"
  eng::ui::Text* caption = nullptr;           ///< "LEVEL:n" at the top
  eng::ui::Text* checkpointBanner = nullptr;  ///< hidden until a checkpoint is passed
  /// The screen's fixed labels for levels texts 3 to 18, in that order (5 to 9 are the
  /// first-time explanation panel's).
  std::vector<eng::ui::Text*> labels;
};

/// Builds the screen on `canvas`, wiring its buttons to `game_ui` and to the editor it makes.
LevelScreen build_level_screen(eng::ui::Canvas* canvas, LMGameUI* game_ui);

}  // namespace game::levels
