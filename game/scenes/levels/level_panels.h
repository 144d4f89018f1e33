// The level's end panels: the lose panel with the continue offer, and the win panel with
// its stars.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Canvas;
class Text;
}  // namespace eng::ui
class AddPropeller;
class LMGameUI;
class LMLoseScript;
class WinScript;

namespace game::levels {

struct EndPanelParts {
  eng::ui::Canvas* canvas = nullptr;
  LMGameUI* gameUI = nullptr;
  LMLoseScript* loseScript = nullptr;
  WinScript* winScript = nullptr;
  AddPropeller* editor = nullptr;
};

struct EndPanels {
  eng::Object* lose = nullptr;  ///< "LosePanel", with LMContinueGame
  eng::Object* win = nullptr;   ///< "WinPanel"
  /// Fixed labels for levels texts 19 to 27, in that order.
  std::vector<eng::ui::Text*> labels;
};

/// Builds both panels (switched off) on the canvas, over everything made before them.
EndPanels build_end_panels(const EndPanelParts& p);

}  // namespace game::levels
