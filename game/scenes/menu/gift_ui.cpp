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
namespace ui = eng::ui;
namespace w = game::widgets;

namespace {

constexpr int kYouGet10 = 11, kCollect = 12, kCollectX2 = 13;  // ButtonsTextsInMenu

// The double button before any video is ready: a muted gold that says "not yet".
const Color kX2Waiting = Color::rgba8(176, 164, 140);

ui::Text* word(GiftUI& g, Object* parent, const char* name, int entry, const ui::Place& where,
               float size, Color color) {
  ui::Text* t = w::label(parent, name, LangsInMenu::Word(entry), where, size, color);
  t->shrink_to_fit = true;
  g.words.push_back({entry, t});
  return t;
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

  // The button opens the panel; its countdown reads the timer, its pulse says "READY!".
  g.button = p.button->get<ui::Button>();
  if (g.button) g.button->on_click.push_back(w::call(present, &PresentUI::GetGift));
  if (Object* t = p.button->find_child("GiftTime")) g.countdown = t->get<ui::Text>();
  if (g.countdown) g.countdown->shrink_to_fit = true;

  // The panel, top to bottom: a gold ribbon with what the gift is, the box and its coins,
  // then the two ways to take it.
  // On a canvas of its own over the menu's, so it covers the whole menu whatever is made
  // after the gift button.
  ui::Canvas* over = ui::make_canvas("GiftCanvas", p.canvas->sort_order + 1);
  w::Panel panel = w::panel(over->object(), "GiftPanel", {{820, 1000}});
  g.panel = panel.root;
  Object* card = panel.card->object();
  w::ribbon(card, w::at({0.5f, 1}, {0, -40}, {700, 150}, {0.5f, 1}), Color::rgba8(255, 170, 40),
            Color::rgba8(255, 220, 90), 60);
  word(g, card, "GiftTitle", kYouGet10, w::at({0.5f, 1}, {0, -115}, {680, 120}), w::kFontTitle,
       {1, 1, 1, 1});
  w::deco(card, "GiftBox", w::at({0.5f, 1}, {0, -370}, {270, 270}), {1, 1, 1, 1})->sprite =
      w::gift_icon();
  w::deco(card, "GiftCoin", w::at({0.5f, 0}, {-70, 430}, {96, 96}), {1, 1, 1, 1})->sprite =
      w::coin_icon();
  ui::Text* plus = w::label(card, "GiftCoins", "+10", w::at({0.5f, 0}, {50, 430}, {200, 100}),
                            w::kFontTitle, Color::rgba8(235, 150, 20));
  plus->shadow_color = {0, 0, 0, 0};

  g.collect = w::gradient_button(card, "CollectGift", "", w::at({0.5f, 0}, {0, 290}, {600, 130}),
                                 w::kGreen, w::call(present, &PresentUI::Collect));
  w::label_of(g.collect)->shrink_to_fit = true;
  g.words.push_back({kCollect, w::label_of(g.collect)});
  w::label_of(g.collect)->text = LangsInMenu::Word(kCollect);

  g.collect_x2 =
      w::gradient_button(card, "CollectGiftX2", "", w::at({0.5f, 0}, {0, 130}, {600, 130}),
                         kX2Waiting, w::call(present, &PresentUI::CollectX2Button));
  ui::Text* x2_label = w::label_of(g.collect_x2);
  x2_label->shrink_to_fit = true;
  g.words.push_back({kCollectX2, x2_label});
  x2_label->text = LangsInMenu::Word(kCollectX2);
  // The label moves right of the video mark at the button's left end.
  x2_label->object()->set_local_position(x2_label->object()->local_position() +
                                         eng::Vec3{45, 0, 0});
  auto* x2 = g.collect_x2->object()->get<ui::Image>();
  x2->gradient = false;  // one colour, so the ready gold reads at once
  w::pulse(g.collect_x2->object(), "x2Ready", 0.06f, 1.0f);
  w::deco(g.collect_x2->object(), "Video", w::at({0, 0.5f}, {80, 0}, {100, 80}), {1, 1, 1, 1})
      ->sprite = w::video_icon();

  present->PresTimeSystem = make_gift_timer_template();
  present->timeText = g.countdown;
  present->giftPanel = g.panel;
  present->CollectX2Img = x2;
  present->CoinsPart = kit::make_coins_particle();
  return g;
}

}  // namespace game::menu
