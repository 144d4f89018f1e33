#include "game/scenes/menu/gift_ui.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/lang/LangsInMenu.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/menu/shop_marks.h"
#include "game/shop/PresentTimeSystem.h"
#include "game/shop/PresentUI.h"

namespace game::menu {

using eng::Color;
using eng::Object;
using eng::Vec2;
namespace ui = eng::ui;
namespace w = game::widgets;

namespace {

constexpr int kYouGet10 = 11, kCollect = 12, kCollectX2 = 13;  // ButtonsTextsInMenu

// The double button before any video is ready: a muted gold that says "not yet".
const Color kX2Waiting = Color::rgba8(176, 164, 140);

// The panel's places, on its card (anchored at its top or bottom middle): the ribbon and
// the title at the top, the box and its coins, the two buttons at the bottom.
struct GiftLayout {
  static constexpr Vec2 kCard{820, 1000};
  static constexpr ui::Place kRibbon = w::at({0.5f, 1}, {0, -40}, {700, 150}, {0.5f, 1});
  static constexpr float kRibbonCorner = 60;
  static constexpr ui::Place kTitle = w::at({0.5f, 1}, {0, -115}, {680, 120});
  static constexpr ui::Place kBox = w::at({0.5f, 1}, {0, -370}, {270, 270});
  static constexpr ui::Place kCoin = w::at({0.5f, 0}, {-70, 430}, {96, 96});
  static constexpr ui::Place kCoins = w::at({0.5f, 0}, {50, 430}, {200, 100});
  static constexpr ui::Place kCollect = w::at({0.5f, 0}, {0, 290}, {600, 130});
  static constexpr ui::Place kCollectX2 = w::at({0.5f, 0}, {0, 130}, {600, 130});
  /// The double button's label moves right of the video mark at the button's left end.
  static constexpr float kX2LabelRight = 45;
  static constexpr ui::Place kX2Video = w::at({0, 0.5f}, {80, 0}, {100, 80});
};
using L = GiftLayout;

ui::Text* word(GiftUI& g, Object* parent, const char* name, int entry, const ui::Place& where,
               float size, Color color) {
  ui::Text* t = w::label(parent, name, LangsInMenu::Word(entry), where, size, color);
  t->shrink_to_fit = true;
  g.words.push_back({entry, t});
  return t;
}

// A button's label showing a word of the table in the current language.
ui::Text* button_word(GiftUI& g, ui::Button* b, int entry) {
  ui::Text* t = w::label_of(b);
  t->shrink_to_fit = true;
  g.words.push_back({entry, t});
  t->text = LangsInMenu::Word(entry);
  return t;
}

// The button opens the panel; its countdown reads the timer, its pulse says "READY!".
void wire_gift_button(GiftUI& g, Object* button, PresentUI* present) {
  g.button = button->get<ui::Button>();
  if (g.button) g.button->on_click.push_back(w::call(present, &PresentUI::GetGift));
  if (Object* t = button->find_child("GiftTime")) g.countdown = t->get<ui::Text>();
  if (g.countdown) g.countdown->shrink_to_fit = true;
}

// The top of the card: a gold ribbon with what the gift is, the box and its coins.
void gift_top(GiftUI& g, Object* card) {
  w::ribbon(card, L::kRibbon, Color::rgba8(255, 170, 40), Color::rgba8(255, 220, 90),
            L::kRibbonCorner);
  word(g, card, "GiftTitle", kYouGet10, L::kTitle, w::kFontTitle, {1, 1, 1, 1});
  w::deco(card, "GiftBox", L::kBox, {1, 1, 1, 1})->sprite = w::gift_icon();
  w::deco(card, "GiftCoin", L::kCoin, {1, 1, 1, 1})->sprite = w::coin_icon();
  ui::Text* plus =
      w::label(card, "GiftCoins", "+10", L::kCoins, w::kFontTitle, Color::rgba8(235, 150, 20));
  plus->shadow_color = {0, 0, 0, 0};
}

// The two ways to take it: as it is, or doubled for a video (its gold lit while one is
// ready); returns the double button's picture.
ui::Image* gift_buttons(GiftUI& g, Object* card, PresentUI* present) {
  g.collect = w::gradient_button(card, "CollectGift", "", L::kCollect, w::kGreen,
                                 w::call(present, &PresentUI::Collect));
  button_word(g, g.collect, kCollect);
  g.collect_x2 = w::gradient_button(card, "CollectGiftX2", "", L::kCollectX2, kX2Waiting,
                                    w::call(present, &PresentUI::CollectX2Button));
  ui::Text* x2_label = button_word(g, g.collect_x2, kCollectX2);
  x2_label->object()->set_local_position(x2_label->object()->local_position() +
                                         eng::Vec3{L::kX2LabelRight, 0, 0});
  auto* x2 = g.collect_x2->object()->get<ui::Image>();
  x2->gradient = false;  // one colour, so the ready gold reads at once
  w::pulse(g.collect_x2->object(), "x2Ready", 0.06f, 1.0f);
  w::deco(g.collect_x2->object(), "Video", L::kX2Video, {1, 1, 1, 1})->sprite = w::video_icon();
  return x2;
}

}  // namespace

Object* make_gift_timer_template() {
  Object* t = eng::engine().create_template("PresTimeSystem");
  t->add<PresentTimeSystem>();
  return t;
}

GiftUI build_gift(const GiftParts& p) {
  GiftUI g;
  auto* present = p.camera->add<PresentUI>();
  g.present = present;
  wire_gift_button(g, p.button, present);

  // The panel, top to bottom. On a canvas of its own over the menu's, so it covers the whole
  // menu whatever is made after the gift button.
  ui::Canvas* over = ui::make_canvas("GiftCanvas", p.canvas->sort_order + 1);
  w::Panel panel = w::panel(over->object(), "GiftPanel", {L::kCard});
  g.panel = panel.root;
  Object* card = panel.card->object();
  gift_top(g, card);
  ui::Image* x2 = gift_buttons(g, card, present);

  present->PresTimeSystem = make_gift_timer_template();
  present->timeText = g.countdown;
  present->giftPanel = g.panel;
  present->CollectX2Img = x2;
  present->CoinsPart = kit::make_coins_particle();
  return g;
}

}  // namespace game::menu
