// The endless-mode run screen: score, bonus message, fire-damage bar, fireball-kill bonus
// bar, the plus-coin message and the pause panel, with GameUI, on the scene's canvas.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"

namespace eng::ui {
class Canvas;
class Image;
class Text;
}  // namespace eng::ui
class GameUI;

namespace game::endless {

struct RunScreen {
  eng::Object* hud = nullptr;             ///< "SafeArea": the flight's interface goes in it
  eng::ui::Text* score = nullptr;         ///< object "Score"
  eng::ui::Text* bonText = nullptr;       ///< carries "rewardForSpeedanim"
  eng::ui::Text* plusCristals = nullptr;  ///< the "+1" coin message, hidden
  eng::ui::Image* healthLine = nullptr;   ///< fire-damage fill; child 1 warns of danger
  eng::ui::Image* armorLine = nullptr;    ///< fireball-kill bonus bar
  eng::Object* armorPanel = nullptr;
  eng::Object* pausePanel = nullptr;
  GameUI* gameUI = nullptr;
  /// The screen's fixed labels, showing arcade texts 6 to 12 in this order.
  std::vector<eng::ui::Text*> labels;
};

/// Builds the run screen on `canvas` with its GameUI, which gets the backgrounds (one per
/// location) and the walls' shared material to colour.
RunScreen build_run_screen(eng::ui::Canvas* canvas, const std::vector<eng::Object*>& backgrounds,
                           std::shared_ptr<eng::Material> wall_material);

}  // namespace game::endless
