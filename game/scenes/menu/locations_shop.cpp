// The locations shop's previews, buttons and price panels.
#include "game/scenes/menu/locations_shop.h"

#include <string>

#include "engine/ui/widgets.h"
#include "game/endless/GameUI.h"
#include "game/lang/LangsInMenu.h"
#include "game/scenes/kit/backgrounds.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/menu/shop_marks.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/shop/SnapScrollingShopLocations.h"

namespace game::menu {

using eng::Color;
using eng::Object;
namespace ui = eng::ui;
namespace w = game::widgets;

namespace {

// PricesTexts shown by the locations tab's fixed labels.
constexpr int kBuy[5] = {-1, 23, 25, 27, 30};
constexpr int kNeedMoreCoins[4] = {-1, 24, 26, 22};
constexpr int kWatch = 28, kSelect = 32;

const Color kMessage = Color::rgba8(230, 90, 60);

ui::Text* labelled(std::vector<std::pair<int, ui::Text*>>& out, ui::Text* t, int entry) {
  t->text = LangsInMenu::Price(entry);
  t->shrink_to_fit = true;  // a longer translation stays on its button
  out.push_back({entry, t});
  return t;
}

ui::Text* icon_line(Object* parent, const char* name, const std::string& text, float x, float y,
                    ui::SpriteRef icon) {
  ui::Text* t = w::label(parent, name, text, w::at({0.5f, 1}, {x + 40, y}, {220, 100}),
                         w::kFontTitle, w::kInk);
  t->shadow_color = {0, 0, 0, 0};
  t->halign = eng::HAlign::Left;
  t->shrink_to_fit = true;
  w::deco(t->object(), "Icon", w::at({0, 0.5f}, {-50, 0}, {84, 84}), {1, 1, 1, 1})->sprite =
      std::move(icon);
  return t;
}

ui::Text* message(Object* parent) {
  ui::Text* m = w::label(parent, "Message", "", w::at({0.5f, 0}, {0, 110}, {880, 160}),
                         w::kFontBody, kMessage);
  m->shadow_color = {0, 0, 0, 0};
  m->wrap = true;
  m->shrink_to_fit = true;
  m->object()->set_active(false);
  return m;
}

}  // namespace

LocationsShop build_locations_shop(const LocationsShopParts& p) {
  LocationsShop out;
  auto* m = p.tab->add<LocationsManager>();
  out.manager = m;
  m->instrumentManager = p.tools;
  m->scrollingLocations = p.list;
  m->GetCoinsBut = p.get_coins;

  // Each item shows its location as a run opens on it, with the walls in its colour.
  const GameUI run_screen;  // the walls' colours of the endless run screen, one per location
  for (size_t k = 0; k < p.items.size(); ++k) {
    m->Locations.push_back(p.items[k]);
    if (auto* img = p.items[k] ? p.items[k]->get<ui::Image>() : nullptr) {
      img->sprite = kit::location_preview(
          static_cast<int>(k), run_screen.wall_colors()[k % run_screen.wall_colors().size()],
          img->shape == ui::ImageShape::RoundedRect ? img->corner_radius : 0);
      img->color = {1, 1, 1, 1};  // the picture untinted; the shop darkens what is not owned
      img->gradient = false;
    }
  }

  Object* row = p.row;
  out.select = w::gradient_button(row, "SelectLocation", "", w::at({0.5f, 0}, {0, 110}, {520, 140}),
                                  w::kGreen, w::call(m, &LocationsManager::SelectLocation));
  labelled(out.labels, w::label_of(out.select), kSelect);
  m->SelectButton = out.select->object();
  out.chosen = w::deco(row, "LocationChosen", w::at({0.5f, 0}, {0, 100}, {170, 170}), {1, 1, 1, 1})
                   ->object();
  out.chosen->get<ui::Image>()->sprite = w::chosen_icon();
  m->locSelectedImg = out.chosen;

  for (int k = 1; k <= 4; ++k) {
    Object* panel = ui::make_rect(row, "LocPrice" + std::to_string(k), ui::Place::fill())->object();
    out.prices.push_back(panel);
    m->Prices.push_back(panel);
    const std::string price = std::to_string(LocationsManager::kPrices[k]);
    if (k == LocationsManager::kForest) {
      // First child: the videos watched; then the price; last three: buy, watch, message.
      icon_line(panel, "Progress", "0/" + std::to_string(LocationsManager::kForestVideos), -200,
                -50, w::video_icon());
      icon_line(panel, "Price", price, 150, -50, w::coin_icon());
      ui::Button* buy =
          w::gradient_button(panel, "BuyLoc", "", w::at({0.5f, 0}, {0, 110}, {520, 140}), w::kGreen,
                             w::call(m, &LocationsManager::BuyLoc));
      labelled(out.labels, w::label_of(buy), kBuy[k]);
      ui::Button* watch =
          w::watch_button(panel, "WatchLoc", 110, w::call(m, &LocationsManager::WatchAd));
      labelled(out.labels, w::label_of(watch), kWatch);
      message(panel);
    } else {
      // The price; last two: buy, message.
      icon_line(panel, "Price", price, -20, -50, w::coin_icon());
      ui::Button* buy =
          w::gradient_button(panel, "BuyLoc", "", w::at({0.5f, 0}, {0, 110}, {520, 140}), w::kGreen,
                             w::call(m, &LocationsManager::BuyLoc));
      labelled(out.labels, w::label_of(buy), kBuy[k]);
      labelled(out.labels, message(panel), kNeedMoreCoins[k]);
    }
    panel->set_active(false);
  }
  return out;
}

}  // namespace game::menu
