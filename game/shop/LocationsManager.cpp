#include "game/shop/LocationsManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/platform/ad_service.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "game/menu/MoneyScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/SnapScrollingShopLocations.h"
#include "game/shop/shop_offer.h"

namespace {

bool always_owned(int k) { return k == 0 || k == 5; }

}  // namespace

// ---- start-up -----------------------------------------------------------------------------

void LocationsManager::awake() {
  // 1. Owned flags: 0 and 5 always, 1 to 4 as saved ("BoughtLoc" + i).
  bought.assign(std::max<size_t>(Locations.size(), 1), 0);
  for (size_t i = 0; i < bought.size(); ++i) {
    const int k = static_cast<int>(i);
    bought[i] = always_owned(k) || (k >= keys::kFirstBoughtLoc && k <= keys::kLastBoughtLoc &&
                                    keys::load(keys::BoughtLoc(k), keys::kFlag) == 1)
                    ? 1
                    : 0;
  }
  // 2. Owned pictures bright and unlocked, the others near black.
  for (int k = 1; k < static_cast<int>(Locations.size()); ++k) show_picture(k);
}

void LocationsManager::start() {
  locNum = keys::load(keys::locNum);
  forestLocAdsWatchCount = keys::load(keys::forestLocAdsWatchCount);
}

// Reads the owned flag, so the flag must be up to date before the call.
void LocationsManager::show_picture(int k) {
  if (k < 0 || k >= static_cast<int>(Locations.size())) return;
  eng::Object* pic = Locations[static_cast<size_t>(k)].get();
  if (!pic) return;
  if (owned(k)) {
    if (auto* img = pic->get<eng::ui::Image>()) img->color = {1, 1, 1, 1};
    if (eng::Object* lock = pic->child(0)) lock->set_active(false);
  } else {
    if (auto* img = pic->get<eng::ui::Image>()) img->color = eng::Color::rgba8(20, 20, 20, 255);
    if (eng::Object* lock = pic->child(0)) lock->set_active(true);
  }
}

bool LocationsManager::owned(int k) const { return shop::owned(bought, k); }

// The range test comes before the price lookup, so an index outside 1 to 4 never reaches the
// table. The forest with 9 videos is refused whatever the balance; with 10 videos it needs 110
// coins.
bool LocationsManager::can_buy(int k) const {
  if (owned(k) || k < keys::kFirstBoughtLoc || k > keys::kLastBoughtLoc) return false;
  if (k == kForest && forestLocAdsWatchCount < kForestVideos) return false;
  return MoneyScript::intCristals >= kPrices[k];
}

int LocationsManager::middle() const {
  const SnapScrollingShopLocations* list = scrollingLocations.get();
  return shop::middle(list ? &list->selectedLocID : nullptr, bought.size());
}

// ---- every physics step -------------------------------------------------------------------

void LocationsManager::fixed_update(float) {
  const int k = middle();
  const int m = MoneyScript::intCristals;
  const shop::OfferView view{locSelectedImg, SelectButton, Prices, GetCoinsBut};
  // 1. The chosen location: its marker; 2. an owned location: the choose button.
  if (view.show_had(k == locNum, owned(k))) return;
  // 3. Otherwise its price panel.
  eng::Object* panel = view.panel(k);
  // The buy button and the message are opposites: location 2 costs 85, so 84 coins show the
  // message and 85 the button.
  if (panel && k != kForest) {
    const bool coins = m >= kPrices[k];
    if (eng::Object* buy = shop::last_child(panel, 2)) buy->set_active(coins);
    if (eng::Object* message = shop::last_child(panel, 1)) message->set_active(!coins);
    shop::point_to_get_coins(GetCoinsBut, !coins);
  } else if (panel) {
    // After three videos the progress text reads "3/10".
    const int c = forestLocAdsWatchCount;
    shop::set_text(panel->child(0), std::to_string(c) + "/" + std::to_string(kForestVideos));
    view.show_video_offer(panel, c, kForestVideos, m >= kPrices[kForest]);
  }
  view.show_only(panel);
}

// ---- buttons ------------------------------------------------------------------------------

void LocationsManager::play(int clip) {
  if (::InstrumentManager* im = instrumentManager.get())
    shop::play(im->selectClickAudio.get(), im->clickAudios[static_cast<size_t>(clip)]);
}

void LocationsManager::SelectLocation() {
  play(1);
  locNum = middle();
  keys::save(keys::locNum, locNum);
}

void LocationsManager::BuyLoc() {
  const int k = middle();
  // The buy button shows only when the purchase is allowed, but two presses can land in one
  // frame: the second must not charge again or take the balance below zero.
  if (!can_buy(k)) return;
  // The choice, the location and the charge: all saved or none, whenever the game is killed.
  const eng::StoreTransaction change;
  // 1. to 4. The purchase chooses the location at once.
  play(2);
  locNum = k;
  keys::save(keys::locNum, k);
  bought[static_cast<size_t>(k)] = 1;
  eng::store().set_int(keys::BoughtLoc(k), 1);
  show_picture(k);
  // 5.
  shop::pay(kPrices[k]);
}

void LocationsManager::WatchAd() {
  shop::point_to_get_coins(GetCoinsBut, false);
  // Named before the video is shown, so the name is in place when the video finishes. The count is
  // not raised here.
  AddsManagerr::RewardName = "ForestLocation";
  eng::ads().show(eng::AdType::RewardedVideo);
}
