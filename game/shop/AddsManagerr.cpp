/*
 * Starts the ad service, pays the reward of a finished video and keeps the video overlay's words
 * in the game's language. ShowRewardVideo stores a reward name and asks for a video; when the
 * service calls back, on_rewarded_video_finished looks that name up in kRewards and runs its pay
 * function. A payment raises a watch count or the coins, in memory and in the store, or calls into
 * the lose panel or the gift, and some start a delayed coin burst. RewardName is shared state: the
 * balloon shop also sets it directly, and it must be right by the time the video ends.
 */
#include "game/shop/AddsManagerr.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/ad_key.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "game/endless/BallContact.h"
#include "game/endless/GameContinue.h"
#include "game/lang/MyLangSystem.h"
#include "game/levels/LMContinueGame.h"
#include "game/menu/MoneyScript.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/shop/PresentUI.h"
#include "game/state/saved_keys.h"

namespace {

// The balloon shop's labels read the count in memory each frame and its start loads the saved one,
// so both must change together.
void raise(int& counter, const keys::IntKey& key) {
  keys::raise(counter);
  keys::save(key, counter);
}

void raise_tool(size_t i) {
  keys::raise(InstrumentManager::toolsAdsWatchCount[i]);
  eng::store().set_int(keys::toolsAdsWatchCount(static_cast<int>(i)),
                       InstrumentManager::toolsAdsWatchCount[i]);
}

void add_coins(int n) {
  keys::raise(MoneyScript::intCristals, n);
  keys::save(keys::intCristals, MoneyScript::intCristals);
}

// The reward names in the order they are compared; the first equal one pays.
struct Reward {
  const char* name;
  void (*pay)(AddsManagerr& m);
};

// Names are matched exactly. The balloon names also stand in the last column of the balloon table,
// so renaming one needs the same change there; a name without a row here pays nothing.
const Reward kRewards[] = {
    {"GetClockBalloon",
     [](AddsManagerr&) {
       raise(BallonsManager::clockBallAdsWatchCount, keys::clockBallAdsWatchCount);
     }},
    {"GetCloudBalloon",
     [](AddsManagerr&) {
       raise(BallonsManager::cloudBallAdsWatchCount, keys::cloudBallAdsWatchCount);
     }},
    {"GetPlanetBalloon",
     [](AddsManagerr&) {
       raise(BallonsManager::planetBallAdsWatchCount, keys::planetBallAdsWatchCount);
     }},
    {"GetPlanetGreenBalloon",
     [](AddsManagerr&) {
       raise(BallonsManager::planetGreenBallAdsWatchCount, keys::planetGreenBallAdsWatchCount);
     }},
    {"GetCoinsInBalloons",
     [](AddsManagerr& m) {
       add_coins(12);
       m.start_routine(m.CoinsPartInst());
     }},
    {"GetHairDryer", [](AddsManagerr&) { raise_tool(0); }},
    {"GetVacCleaner", [](AddsManagerr&) { raise_tool(1); }},
    {"GetHeadGun", [](AddsManagerr&) { raise_tool(2); }},
    {"ForestLocation",
     [](AddsManagerr&) {
       raise(LocationsManager::forestLocAdsWatchCount, keys::forestLocAdsWatchCount);
     }},
    {"ContinueGameInArcade",
     [](AddsManagerr&) {
       // Both modes look for an object called LosePanel, so the component found on it, not the
       // name, decides which kind of run continues.
       if (eng::Object* panel = eng::engine().find("LosePanel"))
         if (auto* gc = panel->get<GameContinue>()) gc->ContinueGame();
     }},
    {"ContinueGameInLevels",
     [](AddsManagerr&) {
       if (eng::Object* panel = eng::engine().find("LosePanel"))
         if (auto* cg = panel->get<LMContinueGame>()) cg->ContinueGame();
     }},
    {"CollectX2Coins",
     [](AddsManagerr& m) {
       // Read when the video ends, not when it was asked for, so the run's count must still stand
       // then: a count of 37 adds 37 to the balance.
       add_coins(BallContact::CoinsInOneGame);
       m.start_routine(m.CollectX2Part());
     }},
    {"CollectX2Gift",
     [](AddsManagerr& m) {
       if (eng::Camera* cam = eng::Camera::main())
         if (auto* gift = cam->object()->get<PresentUI>()) gift->CollecX2();
       m.start_routine(m.CoinsPartInst());
     }},
};

// The camera that maps the run screen to the world: the one on the main camera's third
// child, else the first camera among its children, else the main camera itself.
eng::Camera* conversion_camera(eng::Object* main) {
  if (eng::Object* third = main->child(2))
    if (auto* c = third->get<eng::Camera>()) return c;
  for (const eng::ObjectRef& r : main->children())
    if (eng::Object* o = r.get())
      if (auto* c = o->get<eng::Camera>()) return c;
  return main->get<eng::Camera>();
}

}  // namespace

void AddsManagerr::start() { InitAds(); }

void AddsManagerr::InitAds() {
  eng::AdService& ads = eng::ads();
  ads.disable_location_check();
  ads.initialise(eng::ad_application_key().value, eng::AdType::RewardedVideo);
  ads.set_rewarded_video_listener(this);
}

void AddsManagerr::update(float) {
  // The video overlay speaks the game's language; it can change in the menu.
  if (textsLang == MyLangSystem::langNum) return;
  // The member starts at -1, so the first frame normally fills the texts in; after that they are
  // written only when the language number changes.
  textsLang = MyLangSystem::langNum;
  eng::AdService::Texts& t = eng::ads().texts;
  if (textsLang == 1) {
    t.badge = "Ad";
    t.hint = "Watch to the end to get your reward";
  } else {
    t.badge = "Реклама";
    t.hint = "Досмотрите до конца, чтобы получить награду";
  }
}

void AddsManagerr::ShowRewardVideo(const std::string& name) {
  RewardName = name;
  eng::ads().show(eng::AdType::RewardedVideo);
}

void AddsManagerr::on_rewarded_video_finished(double, const std::string&) {
  for (const Reward& r : kRewards)
    if (RewardName == r.name) {
      // A reward and what it sets off (the gift's new wait) are one change.
      const eng::StoreTransaction change;
      r.pay(*this);
      return;
    }
}

// ---- coin bursts -------------------------------------------------------------------------

eng::Object* AddsManagerr::burst(eng::Vec3 at) {
  eng::Object* fx = eng::engine().instantiate(CoinsParticle.get(), at, eng::Quat::identity());
  if (!fx) return nullptr;
  // Read from the store for each copy, so a burst follows the sound setting saved last.
  if (auto* s = fx->get_in_children<eng::AudioSource>()) s->volume = keys::load(keys::soundsVolume);
  // The coins are gone well within this; the copy has no end of its own.
  eng::engine().destroy(fx, 4);
  return fx;
}

eng::Routine AddsManagerr::CoinsPartInst() {
  co_await eng::wait_seconds(1);
  burst({0, 0, 0});
}

eng::Routine AddsManagerr::CollectX2Part() {
  co_await eng::wait_seconds(1);
  // Looked up after the wait, as the scene can change during that second; with no canvas or no
  // main camera there is no burst.
  eng::Object* canvas = eng::engine().find("Canvas");
  if (!canvas && !eng::ui::canvases().empty()) canvas = eng::ui::canvases().front()->object();
  eng::Camera* main = eng::Camera::main();
  if (!canvas || !main) co_return;
  // Only the height is taken from the canvas; x stays 0 and z is -5. A canvas that maps to y = 2
  // puts the burst at y = 17.
  const float y = conversion_camera(main->object())->screen_to_world_point(canvas->position()).y;
  burst({0, y + 15, -5});
}
