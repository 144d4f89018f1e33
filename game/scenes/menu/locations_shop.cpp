// The locations shop's previews, buttons and price panels.
#include "game/scenes/menu/locations_shop.h"

#include <string>

#include "engine/ui/widgets.h"
#include "game/endless/GameUI.h"
#include "game/scenes/kit/backgrounds.h"
#include "game/scenes/kit/widgets.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/shop/SnapScrollingShopLocations.h"

namespace game::menu {

using eng::Object;
namespace ui = eng::ui;
namespace w = game::widgets;

namespace {

// PricesTexts shown by the locations tab's fixed labels.
constexpr int kBuy[5] = {-1, 23, 25, 27, 30};
constexpr int kNeedMoreCoins[4] = {-1, 24, 26, 22};
constexpr int kWatch = 28, kSelect = 32;

// The button row's heights: the buttons and message above its bottom, the price line below
// its top; the price a little left of the middle, its coin before it.
constexpr float kButtonsUp = 110, kLinesDown = -50, kPriceX = -20;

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

  OfferRow row(p.row, kButtonsUp, kLinesDown, out.labels);
  out.select = row.select("SelectLocation", kSelect, w::call(m, &LocationsManager::SelectLocation));
  m->SelectButton = out.select->object();
  out.chosen = row.chosen("LocationChosen");
  m->locSelectedImg = out.chosen;

  for (int k = 1; k <= 4; ++k) {
    Object* panel = row.panel("LocPrice" + std::to_string(k));
    out.prices.push_back(panel);
    m->Prices.push_back(panel);
    const int price = LocationsManager::kPrices[k];
    if (k == LocationsManager::kForest) {
      row.video_offer(panel, LocationsManager::kForestVideos, price, "BuyLoc", kBuy[k],
                      w::call(m, &LocationsManager::BuyLoc), "WatchLoc", kWatch,
                      w::call(m, &LocationsManager::WatchAd));
    } else {
      // The price; last two: buy, message.
      row.icon_line(panel, "Price", std::to_string(price), kPriceX, w::coin_icon());
      row.buy(panel, "BuyLoc", kBuy[k], w::call(m, &LocationsManager::BuyLoc));
      row.labelled(row.message(panel), kNeedMoreCoins[k]);
    }
    panel->set_active(false);
  }
  return out;
}

}  // namespace game::menu
