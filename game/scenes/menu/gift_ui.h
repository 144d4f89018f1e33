// The menu's timed gift: the gift button the menu makes (its countdown text "GiftTime" and
// its pulse) brought to life, the gift panel over the whole menu, and PresentUI on the
// menu's camera.
//
//   const GiftUI gift = build_gift({gift_button, canvas, camera});
//   for (auto [i, label] : gift.words) ...  // ButtonsTextsInMenu entry i
#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Button;
class Canvas;
class Text;
}  // namespace eng::ui
class PresentUI;

namespace game::menu {

struct GiftParts {
  /// The gift button: a Button with the countdown text child "GiftTime", itself carrying
  /// the Animation that pulses once the gift is ready (its default clip).
  eng::Object* button = nullptr;
  eng::ui::Canvas* canvas = nullptr;  ///< the menu's canvas: the gift panel covers it
  eng::Object* camera = nullptr;      ///< the menu's main camera: PresentUI goes here
};

struct GiftUI {
  PresentUI* present = nullptr;
  eng::ui::Button* button = nullptr;      ///< opens the panel when the gift is ready
  eng::ui::Text* countdown = nullptr;     ///< "GiftTime", on the button, which pulses
  eng::Object* panel = nullptr;           ///< "GiftPanel", off until the gift is taken
  eng::ui::Button* collect = nullptr;     ///< "CollectGift": 10 coins
  eng::ui::Button* collect_x2 = nullptr;  ///< "CollectGiftX2": 20 coins after a video
  /// The panel's fixed labels with the entry of ButtonsTextsInMenu each shows (11, 12, 13).
  std::vector<std::pair<int, eng::ui::Text*>> words;
};

/// Builds the gift into `p`; texts are written in the current language.
GiftUI build_gift(const GiftParts& p);

/// The template of the gift timer ("PresTimeSystem"), copied once per run of the app.
eng::Object* make_gift_timer_template();

}  // namespace game::menu
