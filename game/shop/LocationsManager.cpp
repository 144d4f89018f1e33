#include "game/shop/LocationsManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/ad_service.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/lang/LangsInMenu.h"
#include "game/menu/MoneyScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/SnapScrollingShopLocations.h"

namespace {

constexpr int kVideoLoading = 2, kNeedMoreCoins = 22;

void show(const eng::ObjectRef& r, bool on) {
  if (eng::Object* o = r.get()) o->set_active(on);
}

eng::Object* last_child(eng::Object* o, int from_end) {
  return o ? o->child(o->child_count() - from_end) : nullptr;
}

void set_text(eng::Object* o, const std::string& s) {
  if (!o) return;
  if (auto* t = o->get<eng::ui::Text>()) t->text = s;
}

bool always_owned(int k) { return k == 0 || k == 5; }

}  // namespace

// ---- start-up -----------------------------------------------------------------------------

void LocationsManager::awake() {
  // 1. Owned flags: 0 and 5 always, 1 to 4 as saved ("BoughtLoc" + i).
  bought.assign(std::max<size_t>(Locations.size(), 1), 0);
  for (size_t i = 0; i < bought.size(); ++i) {
    const int k = static_cast<int>(i);
    bought[i] = always_owned(k) || (k >= keys::kFirstBoughtLoc && k <= keys::kLastBoughtLoc &&
                                    eng::store().get_int(keys::BoughtLoc(k)) == 1)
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

bool LocationsManager::owned(int k) const {
  return k >= 0 && k < static_cast<int>(bought.size()) && bought[static_cast<size_t>(k)] == 1;
}

bool LocationsManager::can_buy(int k) const {
  if (owned(k) || k < keys::kFirstBoughtLoc || k > keys::kLastBoughtLoc) return false;
  if (k == kForest && forestLocAdsWatchCount < kForestVideos) return false;
  return MoneyScript::intCristals >= kPrices[k];
}

int LocationsManager::middle() const {
  const SnapScrollingShopLocations* list = scrollingLocations.get();
  const int last = std::max(static_cast<int>(bought.size()), 1) - 1;
  return list ? std::clamp(list->selectedLocID, 0, last) : 0;
}

// ---- every physics step -------------------------------------------------------------------

void LocationsManager::calm_get_coins() {
  eng::Object* b = GetCoinsBut.get();
  if (!b) return;
  if (auto* a = b->get<eng::Animation>(); a && a->is_playing()) {
    a->stop();
    b->set_local_scale({1, 1, 1});
  }
}

void LocationsManager::point_to_get_coins() {
  eng::Object* b = GetCoinsBut.get();
  if (!b) return;
  if (auto* a = b->get<eng::Animation>(); a && !a->is_playing()) a->play();
}

void LocationsManager::fixed_update(float) {
  const int k = middle();
  const int m = MoneyScript::intCristals;
  auto hide_prices = [&] {
    for (const eng::ObjectRef& p : Prices) show(p, false);
  };
  // 1. The chosen location: its marker.
  if (k == locNum) {
    show(SelectButton, false);
    show(locSelectedImg, true);
    hide_prices();
    calm_get_coins();
    return;
  }
  // 2. An owned location: the choose button.
  show(locSelectedImg, false);
  if (owned(k)) {
    show(SelectButton, true);
    hide_prices();
    calm_get_coins();
    return;
  }
  // 3. Otherwise its price panel.
  show(SelectButton, false);
  const size_t pi = static_cast<size_t>(k - 1);
  eng::Object* panel = k >= 1 && pi < Prices.size() ? Prices[pi].get() : nullptr;
  if (panel && k != kForest) {
    const bool coins = m >= kPrices[k];
    if (eng::Object* buy = last_child(panel, 2)) buy->set_active(coins);
    if (eng::Object* message = last_child(panel, 1)) message->set_active(!coins);
    if (coins)
      calm_get_coins();
    else
      point_to_get_coins();
  } else if (panel) {
    const int c = forestLocAdsWatchCount;
    set_text(panel->child(0), std::to_string(c) + "/" + std::to_string(kForestVideos));
    const bool videos = c >= kForestVideos;
    const bool coins = m >= kPrices[kForest];
    eng::Object* buy = last_child(panel, 3);
    eng::Object* watch = last_child(panel, 2);
    eng::Object* message = last_child(panel, 1);
    if (buy) buy->set_active(videos && coins);
    if (videos) {
      if (watch) watch->set_active(false);
      if (message) message->set_active(!coins);
      if (!coins) set_text(message, LangsInMenu::Price(kNeedMoreCoins));
    } else {
      const bool ready = eng::ads().is_loaded(eng::AdType::RewardedVideo);
      if (watch) watch->set_active(ready);
      if (message) message->set_active(!ready);
      if (!ready) set_text(message, LangsInMenu::Price(kVideoLoading));
    }
    if (coins)
      calm_get_coins();
    else
      point_to_get_coins();
  }
  // 4. Only the panel's own switch changes: a panel switched off and on again in one step
  // would drop a finger pressing its button.
  for (const eng::ObjectRef& r : Prices) show(r, r.get() == panel && panel);
}

// ---- buttons ------------------------------------------------------------------------------

void LocationsManager::play(int clip) {
  ::InstrumentManager* im = instrumentManager.get();
  if (!im) return;
  eng::AudioSource* s = im->selectClickAudio.get();
  if (!s) return;
  s->clip = im->clickAudios[static_cast<size_t>(clip)];
  s->play();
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
  // 1. to 4. The purchase chooses the location at once.
  play(2);
  locNum = k;
  keys::save(keys::locNum, k);
  bought[static_cast<size_t>(k)] = 1;
  eng::store().set_int(keys::BoughtLoc(k), 1);
  show_picture(k);
  // 5.
  keys::raise(MoneyScript::intCristals, -kPrices[k]);
  keys::save(keys::intCristals, MoneyScript::intCristals);
}

void LocationsManager::WatchAd() {
  calm_get_coins();
  AddsManagerr::RewardName = "ForestLocation";
  eng::ads().show(eng::AdType::RewardedVideo);
}
