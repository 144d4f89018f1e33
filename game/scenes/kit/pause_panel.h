// The pause panel of both modes' in-run screens: the world dimmed behind a card with its
// title ribbon, the line of where the run stands, the three choices and, in the card's
// corner, a small round button to the other mode.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace eng {
class Animation;
}
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace game::widgets {

struct PauseDef {
  const char* line_name = "";  ///< the line under the title: its object name
  const char* line_text = "";  ///< … and its text until the screen writes it
  float title_inset = 0;       ///< the title's inset in its ribbon
  eng::ui::SpriteRef mode_icon;
  float mode_icon_inset = 0;
  std::function<void()> on_continue, on_restart, on_menu, on_mode;
};

struct PausePanel {
  eng::Object* root = nullptr;      ///< "PausePanel"
  eng::Animation* show = nullptr;   ///< the card's "losePan"
  eng::Animation* blink = nullptr;  ///< the title's "loaderTextAnim"
  eng::ui::Text* title = nullptr;
  eng::ui::Text* line = nullptr;
  eng::ui::Button* cont = nullptr;
  eng::ui::Button* rest = nullptr;
  eng::ui::Button* home = nullptr;
  /// The choices' pulses: "ContinueAnim", "RestartAnim", "HomeAnim".
  eng::Animation* pulses[3] = {nullptr, nullptr, nullptr};

  /// Hands the panel to a mode's screen component, which names its parts alike.
  template <class GameUi>
  void wire(GameUi* ui) const {
    ui->pausePanel = root;
    ui->cont = pulses[0];
    ui->rest = pulses[1];
    ui->home = pulses[2];
    ui->pausePan = show;
    ui->gamePaused = blink;
  }
};

/// The pause panel on `root`, switched off until the game pauses.
PausePanel pause_panel(eng::Object* root, const PauseDef& def);

}  // namespace game::widgets
