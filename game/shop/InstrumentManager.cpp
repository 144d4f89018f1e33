#include "game/shop/InstrumentManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/ad_service.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/lang/LangsInMenu.h"
#include "game/levels/LevelsManager.h"
#include "game/menu/MoneyScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/SnapScrollingShopInstuments.h"
#include "game/shop/shop_offer.h"

namespace {

constexpr float kTurnSpeed = 30;  // degrees a second of game time, owned models only
constexpr int kUnlockFifthLevel = 6;

using shop::set_text;
using shop::show;

}  // namespace

// ---- start-up -----------------------------------------------------------------------------

void InstrumentManager::awake() {
  // 1. Owned flags: the fan always, the others as saved ("bought" + i, no brackets).
  bought.assign(std::max<size_t>(instruments.size(), 1), 0);
  bought[0] = 1;
  for (size_t i = 1; i < bought.size(); ++i)
    bought[i] = keys::load(keys::boughtTool(static_cast<int>(i)), keys::kFlag);
  // 2. The video counts, a fresh array.
  toolsAdsWatchCount = {};
  for (int i = 0; i < keys::kVideoToolCount; ++i)
    toolsAdsWatchCount[static_cast<size_t>(i)] =
        keys::load(keys::toolsAdsWatchCount(i), keys::kCount);
  // 3. Owned tools in their colours, the others black.
  for (int k = 1; k < static_cast<int>(bought.size()); ++k) colour_tool(k);
}

void InstrumentManager::start() {
  selectClickAudio = object()->get<eng::AudioSource>();
  if (eng::AudioSource* s = selectClickAudio.get()) s->volume = keys::load(keys::soundsVolume);
  instrumentNum = keys::load(keys::instrumentNum);
}

void InstrumentManager::colour_tool(int k) {
  const eng::Color c = owned(k) ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1};
  if (k >= 0 && k < 5 && toolMats[static_cast<size_t>(k)])
    toolMats[static_cast<size_t>(k)]->color = c;
  if (k == 2 && toolMats[5]) toolMats[5]->color = c;  // the hoover's second material
}

bool InstrumentManager::owned(int k) const { return shop::owned(bought, k); }

int InstrumentManager::middle() const {
  const ::SnapScrollingShopInstuments* list = SnapScrollingShopInstuments.get();
  return shop::middle(list ? &list->selectedInstID : nullptr, bought.size());
}

// ---- every step ---------------------------------------------------------------------------

void InstrumentManager::fixed_update(float step) {
  // 1. Owned models turn about their own vertical axis.
  for (size_t i = 0; i < instruments.size(); ++i)
    if (eng::Object* m = instruments[i].get(); m && owned(static_cast<int>(i)))
      m->rotate({0, kTurnSpeed * step, 0});
  // 2. The middle tool's name.
  if (eng::ui::Text* t = InstrNameText.get()) {
    const int k = middle();
    t->text = k < keys::kToolCount ? kNames[k] : "";
  }
}

void InstrumentManager::update(float) {
  if (Panels.empty() || !Panels[0].get() || !Panels[0].get()->active_self()) return;
  // 1. Progress texts of the video tools.
  for (int k : {1, 2, 4}) {
    const size_t p = static_cast<size_t>(k - 1);
    if (p >= Prices.size()) continue;
    const int slot = video_slot(k);
    if (eng::Object* panel = Prices[p].get())
      set_text(panel->child(0), std::to_string(toolsAdsWatchCount[static_cast<size_t>(slot)]) +
                                    "/" + std::to_string(kVideosNeeded[slot]));
  }
  const int k = middle();
  const shop::OfferView view{instrSelectedImg, SelectBut, Prices, GetCoinsBut};
  // 2. The chosen tool: its marker; 3. an owned tool: the choose button.
  if (view.show_had(k == instrumentNum, owned(k))) return;
  // 4. Otherwise its price panel.
  eng::Object* panel = view.panel(k);
  if (const int slot = video_slot(k); slot >= 0 && panel) {
    // 5. A video tool.
    view.show_video_offer(panel, toolsAdsWatchCount[static_cast<size_t>(slot)], kVideosNeeded[slot],
                          MoneyScript::intCristals >= kPrices[k]);
  } else if (k == kBlower && panel) {
    // 6. The blower.
    shop::point_to_get_coins(GetCoinsBut, false);
    const bool levels = LevelsManager::UnlockedLevels >= kBlowerLevels;
    if (eng::Object* get = panel->child(0)) get->set_active(levels);
    set_text(panel, levels ? "" : LangsInMenu::Price(kUnlockFifthLevel));
  }
  view.show_only(panel);
}

// ---- buttons ------------------------------------------------------------------------------

void InstrumentManager::play(int clip) {
  shop::play(selectClickAudio.get(), clickAudios[static_cast<size_t>(clip)]);
}

bool InstrumentManager::can_buy(int k) const {
  if (owned(k)) return false;
  if (k == kBlower) return LevelsManager::UnlockedLevels >= kBlowerLevels;
  const int slot = video_slot(k);
  return slot >= 0 && toolsAdsWatchCount[static_cast<size_t>(slot)] >= kVideosNeeded[slot] &&
         MoneyScript::intCristals >= kPrices[k];
}

void InstrumentManager::BuyTool() {
  const int k = middle();
  // The buttons show only when the purchase is allowed, but two presses can land in one
  // frame: the second must not charge again or take the balance below zero.
  if (!can_buy(k)) return;
  // The choice, the tool and the charge: all saved or none, whenever the game is killed.
  const eng::StoreTransaction change;
  // 1. to 3. The purchase chooses the tool at once.
  play(2);
  instrumentNum = k;
  keys::save(keys::instrumentNum, k);
  if (k >= 0 && k < static_cast<int>(bought.size())) bought[static_cast<size_t>(k)] = 1;
  eng::store().set_int(keys::boughtTool(k), 1);
  // 4.
  colour_tool(k);
  // 5. The charge; the blower (and anything else) is free and the balance is not written.
  if (k == 1 || k == 2 || k == 4) shop::pay(kPrices[k]);
}

void InstrumentManager::InstrumentSelect() {
  play(1);
  instrumentNum = middle();
  keys::save(keys::instrumentNum, instrumentNum);
}

void InstrumentManager::panelChoose(int num) {
  for (size_t i = 0; i < Panels.size(); ++i) show(Panels[i], static_cast<int>(i) == num);
  play(0);
  if (eng::Object* b = GetCoinsBut.get()) {
    if (auto* a = b->get<eng::Animation>()) a->stop();
    b->set_local_scale({1, 1, 1});
  }
}

void InstrumentManager::ShowRewardedVideo() {
  const int slot = video_slot(middle());
  if (slot < 0) return;
  AddsManagerr::RewardName = RewardNames[static_cast<size_t>(slot)];
  eng::ads().show(eng::AdType::RewardedVideo);
}

void InstrumentManager::ShopExit() { object()->set_active(!object()->active_self()); }
