#include "game/shop/PresentUI.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/ad_service.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/MoneyScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/PresentTimeSystem.h"
#include "game/state/saved_keys.h"

namespace {

constexpr const char* kTimerName = "PresTimeSystem(Clone)";

eng::Animation* pulse_of(const eng::ui::Text* t) {
  if (!t) return nullptr;
  eng::Object* p = t->object()->parent();
  return p ? p->get<eng::Animation>() : nullptr;
}

void add_coins(int n) {
  keys::raise(MoneyScript::intCristals, n);
  keys::save(keys::intCristals, MoneyScript::intCristals);
}

}  // namespace

void PresentUI::start() {
  // 1. One timer for the whole run of the app.
  eng::Object* g = eng::engine().find(kTimerName);
  if (!g) {
    if (eng::Object* tmpl = PresTimeSystem.get()) {
      g = eng::engine().instantiate(tmpl, {0, 0, 0}, eng::Quat::identity());
      g->name = kTimerName;
      eng::engine().dont_destroy_on_load(g);
    }
  }
  gift = g;
  timeSystem = g ? g->get<PresentTimeSystem>() : nullptr;
  // 2, 3.
  if (eng::ui::Text* t = timeText.get(); t && timeSystem) t->text = timeSystem->countdown();
  if (PresentTimeSystem::giftReady == 1) show_ready();
}

void PresentUI::show_ready() {
  eng::ui::Text* t = timeText.get();
  if (!t) return;
  t->text = kReady;
  if (eng::Animation* a = pulse_of(t)) a->play();
}

void PresentUI::late_update(float) {
  // 1. The double button lights up once a video is there.
  if (eng::ads().is_loaded(eng::AdType::RewardedVideo))
    if (eng::ui::Image* img = CollectX2Img.get()) {
      img->color = eng::Color::rgba8(255, 197, 81, 255);
      if (auto* a = img->object()->get<eng::Animation>(); a && !a->is_playing()) a->play();
    }
  // 2. The countdown, or "READY!".
  eng::ui::Text* t = timeText.get();
  if (!t) return;
  if (PresentTimeSystem::giftReady != 1) {
    if (PresentTimeSystem* ts = timeSystem.get()) t->text = ts->countdown();
  } else if (t->text != kReady) {
    show_ready();
  }
}

void PresentUI::GetGift() {
  if (PresentTimeSystem::giftReady != 1) return;
  if (eng::Object* p = giftPanel.get()) p->set_active(true);
}

void PresentUI::Collect() {
  // The panel opens only when the gift is ready; a second press in the same frame, or a
  // take already paid by the doubled gift, pays nothing.
  if (PresentTimeSystem::giftReady != 1) return;
  // The coins and the next wait: both saved or neither, or a kill would pay the gift twice.
  const eng::StoreTransaction change;
  add_coins(10);
  if (PresentTimeSystem* ts = timeSystem.get()) ts->resetTimer();
  if (eng::Object* fx =
          eng::engine().instantiate(CoinsPart.get(), {0, 0, 0}, eng::Quat::identity())) {
    if (auto* s = fx->get_in_children<eng::AudioSource>())
      s->volume = keys::load(keys::soundsVolume);
    eng::engine().destroy(fx, 4);  // the coins are gone well within this
  }
  taken();
}

void PresentUI::CollectX2Button() {
  if (!eng::ads().is_loaded(eng::AdType::RewardedVideo)) return;
  AddsManagerr::RewardName = "CollectX2Gift";
  eng::ads().show(eng::AdType::RewardedVideo);
}

void PresentUI::CollecX2() {
  // The reward name outlives the payment; a video finished later for the same name must not
  // pay a gift that is not there.
  if (PresentTimeSystem::giftReady != 1) return;
  const eng::StoreTransaction change;
  add_coins(20);
  if (PresentTimeSystem* ts = timeSystem.get()) ts->resetTimer();
  taken();
}

void PresentUI::taken() {
  if (eng::ui::Text* t = timeText.get()) {
    if (eng::Animation* a = pulse_of(t)) a->stop();
    if (eng::Object* p = t->object()->parent()) p->set_local_scale({1, 1, 0});
    if (PresentTimeSystem* ts = timeSystem.get()) t->text = ts->countdown();
  }
  if (eng::Object* p = giftPanel.get()) p->set_active(false);
}
