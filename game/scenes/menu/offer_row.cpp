#include "game/scenes/menu/offer_row.h"

#include "engine/ui/widgets.h"
#include "game/lang/LangsInMenu.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/menu/shop_marks.h"

namespace game::menu {

using eng::Object;
using eng::Vec2;
namespace ui = eng::ui;
namespace w = game::widgets;

namespace {

// Layout of a row's parts: sizes, and places from the row's button height (button_y_) or
// its line height (line_y_), which each tab gives.
struct OfferRowLayout {
  static constexpr Vec2 kButton{520, 140};
  static constexpr Vec2 kChosen{170, 170};
  static constexpr float kChosenDown = -10;  // the marker a little under the buttons' middle
  static constexpr Vec2 kMessage{880, 160};
  // An icon line: the text starts right of its centre `x`, the icon before the text.
  static constexpr float kTextRight = 40;
  static constexpr Vec2 kLineText{220, 100};
  static constexpr ui::Place kLineIcon = w::at({0, 0.5f}, {-50, 0}, {84, 84});
  // A video offer's two lines: the videos at the left, the price at the right.
  static constexpr float kProgressX = -200, kPriceX = 150;
};
using L = OfferRowLayout;

}  // namespace

eng::Color offer_message_colour() { return eng::Color::rgba8(230, 90, 60); }

// The text is in the current language at once; the list entry is what lets the tab's builder
// register the label for a later language switch.
ui::Text* OfferRow::labelled(ui::Text* t, int entry) {
  t->text = LangsInMenu::Price(entry);
  t->shrink_to_fit = true;  // a longer translation stays on its button
  labels_.push_back({entry, t});
  return t;
}

ui::Button* OfferRow::select(const char* name, int entry, std::function<void()> on_click) {
  return buy(row_, name, entry, std::move(on_click));
}

Object* OfferRow::chosen(const char* name) {
  ui::Image* img = w::deco(
      row_, name, w::at({0.5f, 0}, {0, button_y_ + L::kChosenDown}, L::kChosen), {1, 1, 1, 1});
  img->sprite = w::chosen_icon();
  return img->object();
}

Object* OfferRow::panel(const std::string& name) {
  return ui::make_rect(row_, name, ui::Place::fill())->object();
}

ui::Button* OfferRow::buy(Object* panel, const char* name, int entry,
                          std::function<void()> on_click) {
  ui::Button* b = w::gradient_button(panel, name, "", w::at({0.5f, 0}, {0, button_y_}, L::kButton),
                                     w::kGreen, std::move(on_click));
  labelled(w::label_of(b), entry);
  return b;
}

ui::Button* OfferRow::watch(Object* panel, const char* name, int entry,
                            std::function<void()> on_click) {
  ui::Button* b = w::watch_button(panel, name, button_y_, std::move(on_click));
  labelled(w::label_of(b), entry);
  return b;
}

ui::Text* OfferRow::icon_line(Object* panel, const char* name, const std::string& text, float x,
                              ui::SpriteRef icon) {
  ui::Text* t =
      w::label(panel, name, text, w::at({0.5f, 1}, {x + L::kTextRight, line_y_}, L::kLineText),
               w::kFontTitle, w::kInk);
  t->shadow_color = {0, 0, 0, 0};
  t->halign = eng::HAlign::Left;
  t->shrink_to_fit = true;
  w::deco(t->object(), "Icon", L::kLineIcon, {1, 1, 1, 1})->sprite = std::move(icon);
  return t;
}

ui::Text* OfferRow::message(Object* panel) {
  ui::Text* m = w::label(panel, "Message", "", w::at({0.5f, 0}, {0, button_y_}, L::kMessage),
                         w::kFontBody, offer_message_colour());
  m->shadow_color = {0, 0, 0, 0};
  m->wrap = true;
  m->shrink_to_fit = true;
  m->object()->set_active(false);
  return m;
}

void OfferRow::video_offer(Object* panel, int videos, int price, const char* buy_name,
                           int buy_entry, std::function<void()> on_buy, const char* watch_name,
                           int watch_entry, std::function<void()> on_watch) {
  icon_line(panel, "Progress", "0/" + std::to_string(videos), L::kProgressX, w::video_icon());
  icon_line(panel, "Price", std::to_string(price), L::kPriceX, w::coin_icon());
  buy(panel, buy_name, buy_entry, std::move(on_buy));
  watch(panel, watch_name, watch_entry, std::move(on_watch));
  message(panel);
}

}  // namespace game::menu
