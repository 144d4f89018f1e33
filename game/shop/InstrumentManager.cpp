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

namespace {

constexpr float kTurnSpeed = 30;  // degrees a second of game time, owned models only
constexpr int kVideoLoading = 2, kUnlockFifthLevel = 6, kNeedMoreCoins = 22;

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

}  // namespace

// ---- start-up -----------------------------------------------------------------------------

void InstrumentManager::awake() {
  // 1. Owned flags: the fan always, the others as saved ("bought" + i, no brackets).
  bought.assign(std::max<size_t>(instruments.size(), 1), 0);
  bought[0] = 1;
  for (size_t i = 1; i < bought.size(); ++i)
    bought[i] = eng::store().get_int(keys::boughtTool(static_cast<int>(i))) == 1 ? 1 : 0;
  // 2. The video counts, a fresh array.
  toolsAdsWatchCount = {};
  for (int i = 0; i < keys::kVideoToolCount; ++i)
    toolsAdsWatchCount[static_cast<size_t>(i)] = eng::store().get_int(keys::toolsAdsWatchCount(i));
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

bool InstrumentManager::owned(int k) const {
  return k >= 0 && k < static_cast<int>(bought.size()) && bought[static_cast<size_t>(k)] == 1;
}

int InstrumentManager::middle() const {
  const ::SnapScrollingShopInstuments* list = SnapScrollingShopInstuments.get();
  const int last = std::max(static_cast<int>(bought.size()), 1) - 1;
  return list ? std::clamp(list->selectedInstID, 0, last) : 0;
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

void InstrumentManager::calm_get_coins() {
  eng::Object* b = GetCoinsBut.get();
  if (!b) return;
  if (auto* a = b->get<eng::Animation>(); a && a->is_playing()) {
    a->stop();
    b->set_local_scale({1, 1, 1});
  }
}

void InstrumentManager::point_to_get_coins() {
  eng::Object* b = GetCoinsBut.get();
  if (!b) return;
  if (auto* a = b->get<eng::Animation>(); a && !a->is_playing()) a->play();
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
  auto hide_prices = [&] {
    for (const eng::ObjectRef& p : Prices) show(p, false);
  };
  // 2. The chosen tool: its marker.
  if (k == instrumentNum) {
    show(instrSelectedImg, true);
    show(SelectBut, false);
    hide_prices();
    calm_get_coins();
    return;
  }
  // 3. An owned tool: the choose button.
  if (owned(k)) {
    show(SelectBut, true);
    show(instrSelectedImg, false);
    hide_prices();
    calm_get_coins();
    return;
  }
  // 4. Otherwise its price panel.
  show(SelectBut, false);
  show(instrSelectedImg, false);
  const size_t pi = static_cast<size_t>(k - 1);
  eng::Object* panel = k >= 1 && pi < Prices.size() ? Prices[pi].get() : nullptr;
  if (const int slot = video_slot(k); slot >= 0 && panel) {
    // 5. A video tool.
    const int c = toolsAdsWatchCount[static_cast<size_t>(slot)];
    const bool videos = c >= kVideosNeeded[slot];
    const bool coins = MoneyScript::intCristals >= kPrices[k];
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
  } else if (k == kBlower && panel) {
    // 6. The blower.
    calm_get_coins();
    const bool levels = LevelsManager::UnlockedLevels >= kBlowerLevels;
    if (eng::Object* get = panel->child(0)) get->set_active(levels);
    set_text(panel, levels ? "" : LangsInMenu::Price(kUnlockFifthLevel));
  }
  // Only the panel's own switch changes: a panel switched off and on again in one step
  // would drop a finger pressing its button.
  for (const eng::ObjectRef& r : Prices) show(r, r.get() == panel && panel);
}

// ---- buttons ------------------------------------------------------------------------------

void InstrumentManager::play(int clip) {
  eng::AudioSource* s = selectClickAudio.get();
  if (!s) return;
  s->clip = clickAudios[static_cast<size_t>(clip)];
  s->play();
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
  // 1. to 3. The purchase chooses the tool at once.
  play(2);
  instrumentNum = k;
  keys::save(keys::instrumentNum, k);
  if (k >= 0 && k < static_cast<int>(bought.size())) bought[static_cast<size_t>(k)] = 1;
  eng::store().set_int(keys::boughtTool(k), 1);
  // 4.
  colour_tool(k);
  // 5. The charge; the blower (and anything else) is free and the balance is not written.
  if (k == 1 || k == 2 || k == 4) {
    keys::raise(MoneyScript::intCristals, -kPrices[k]);
    keys::save(keys::intCristals, MoneyScript::intCristals);
  }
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
