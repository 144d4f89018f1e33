// What the tools and locations tabs build alike in their button rows: the choose button and
// the chosen marker sharing the row's middle, the price panels (one a purchasable item, off
// until the manager shows one), the "[icon] text" lines, the buy and watch buttons and the
// message line, every fixed label written in the current language and listed with the entry
// of PricesTexts it shows.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace game::menu {

/// The fixed labels with the entry of PricesTexts each shows.
using PriceLabels = std::vector<std::pair<int, eng::ui::Text*>>;

/// What a tab's builder hands back: its manager and the row's parts.
template <class Manager>
struct ShopTab {
  Manager* manager = nullptr;
  eng::ui::Button* select = nullptr;  ///< the choose button
  eng::Object* chosen = nullptr;      ///< the chosen marker
  /// The price panels, element k − 1 for item k.
  std::vector<eng::Object*> prices;
  PriceLabels labels;
};

class OfferRow {
 public:
  /// `button_y`: the buttons' (and message's) height above the row's bottom; `line_y`: the
  /// icon lines' below its top.
  OfferRow(eng::Object* row, float button_y, float line_y, PriceLabels& labels)
      : row_(row), button_y_(button_y), line_y_(line_y), labels_(labels) {}

  /// Writes PricesTexts entry `entry` into `t` and lists it.
  eng::ui::Text* labelled(eng::ui::Text* t, int entry);
  /// The green choose button `name` in the row's middle.
  eng::ui::Button* select(const char* name, int entry, std::function<void()> on_click);
  /// The chosen marker `name`, where the choose button stands.
  eng::Object* chosen(const char* name);
  /// A price panel `name`, filling the row; its builder switches it off once it is filled.
  eng::Object* panel(const std::string& name);
  /// A green button on a price panel.
  eng::ui::Button* buy(eng::Object* panel, const char* name, int entry,
                       std::function<void()> on_click);
  /// A watch-a-video button on a price panel.
  eng::ui::Button* watch(eng::Object* panel, const char* name, int entry,
                         std::function<void()> on_click);
  /// "[icon] text" centred at `x` on the line: the icon a child of the text, so the line keeps
  /// the text as the object the manager writes.
  eng::ui::Text* icon_line(eng::Object* panel, const char* name, const std::string& text, float x,
                           eng::ui::SpriteRef icon);
  /// The hidden message line of a price panel, in the message colour.
  eng::ui::Text* message(eng::Object* panel);
  /// A panel of an item earned with videos, then bought: first child the videos watched
  /// (of `videos`), then the price; last three the buy button, the watch button and the
  /// message.
  void video_offer(eng::Object* panel, int videos, int price, const char* buy_name, int buy_entry,
                   std::function<void()> on_buy, const char* watch_name, int watch_entry,
                   std::function<void()> on_watch);

 private:
  eng::Object* row_;
  float button_y_, line_y_;
  PriceLabels& labels_;
};

/// The colour of the messages saying what an item still needs.
eng::Color offer_message_colour();

}  // namespace game::menu
