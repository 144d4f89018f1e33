/*
 * Switches a shop tab's buttons to suit one item. show_had settles an item that is chosen or
 * owned; when it returns false, a caller can find the price panel with panel(), isolate it with
 * show_only and fill a video offer with show_video_offer. pay() takes the coins and saves the
 * balance at once.
 */
#include "game/shop/shop_offer.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/ad_service.h"
#include "engine/ui/text.h"
#include "game/lang/LangsInMenu.h"
#include "game/menu/MoneyScript.h"
#include "game/state/saved_keys.h"

namespace shop {

namespace {
constexpr int kVideoLoading = 2, kNeedMoreCoins = 22;
}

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

bool owned(const std::vector<int>& bought, int k) {
  return k >= 0 && k < static_cast<int>(bought.size()) && bought[static_cast<size_t>(k)] == 1;
}

// An index of 7 in a list of 5 gives 4; a count of 0 gives 0.
int middle(const int* selected, size_t count) {
  const int last = std::max(static_cast<int>(count), 1) - 1;
  return selected ? std::clamp(*selected, 0, last) : 0;
}

void point_to_get_coins(const eng::ObjectRef& button, bool on) {
  eng::Object* b = button.get();
  if (!b) return;
  auto* a = b->get<eng::Animation>();
  if (!a) return;
  // Acts only on a change, so repeated calls don't restart a running animation. Stopping can leave
  // the button mid-scale, hence the reset to 1.
  if (on && !a->is_playing()) {
    a->play();
  } else if (!on && a->is_playing()) {
    a->stop();
    b->set_local_scale({1, 1, 1});
  }
}

bool OfferView::show_had(bool is_chosen, bool is_owned) const {
  show(chosen, is_chosen);
  show(select, !is_chosen && is_owned);
  if (!is_chosen && !is_owned) return false;
  for (const eng::ObjectRef& p : prices) show(p, false);
  point_to_get_coins(get_coins, false);
  return true;
}

// For k = 0 the index wraps to a huge value, so k >= 1 is tested before it is used.
eng::Object* OfferView::panel(int k) const {
  const size_t i = static_cast<size_t>(k - 1);
  return k >= 1 && i < prices.size() ? prices[i].get() : nullptr;
}

void OfferView::show_only(const eng::Object* panel) const {
  for (const eng::ObjectRef& r : prices) show(r, r.get() == panel && panel);
}

// With 2 of 3 videos watched, the watch button shows if a video is loaded, otherwise the loading
// message. With 3 of 3, the buy button shows if coins suffice, otherwise the message asking for
// more.
void OfferView::show_video_offer(eng::Object* panel, int watched, int needed, bool coins) const {
  const bool videos = watched >= needed;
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
  // Runs in both cases, so the button also signals short coins while videos are still owed.
  point_to_get_coins(get_coins, !coins);
}

void play(eng::AudioSource* source, const eng::ClipRef& clip) {
  if (!source) return;
  source->clip = clip;
  source->play();
}

// Does not compare the price with the balance; that is left to the caller.
void pay(int price) {
  keys::raise(MoneyScript::intCristals, -price);
  keys::save(keys::intCristals, MoneyScript::intCristals);
}

}  // namespace shop
