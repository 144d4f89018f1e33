// The reward dispatch of AddsManagerr, its coin bursts, the menu's get-coins button and the
// one ad-manager object, with videos finished through our local ad service.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/run_config.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "engine/ui/widgets.h"
#include "game/endless/BallContact.h"
#include "game/menu/MoneyScript.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/scenes/scenes.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/AdsUICtrl.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/shop/PresentTimeSystem.h"
#include "game/shop/PresentUI.h"
#include "game/state/reset_app.h"
#include "game/state/shared_values.h"

namespace {

// Plays reward videos through the local ad service and checks what each reward name pays in coins,
// watch counters and saved keys. watch() stores a name in AddsManagerr::RewardName, shows a video
// and runs one frame in which the payment arrives; snapshot() and changes() then tell what differs
// from before. The fixture rebuilds the app in a chosen ad mode: instant finishes a video at once,
// ready needs time to load and play one, none has no video. Time moves through run(), at 45 frames
// a second, so the delays tested are counts of frames.
constexpr double kDt = 1.0 / 45;

class AdsRewards : public ::testing::Test {
 public:
  void SetUp() override { fresh("instant"); }
  void TearDown() override { game::reset_app(); }

  /// A fresh app with the ad manager made and started.
  static void fresh(const char* mode) {
    // The reset keeps counters of an earlier case from adding up. The mode is set before the
    // manager is made, so its first frame already runs in the mode asked for.
    game::reset_app();
    eng::run_config().ads_mode = mode;
    game::kit::ensure_ads_manager();
    run(1);
  }
  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  static void run_seconds(double s) { run(static_cast<int>(s * 45 + 0.5)); }

  /// A video watched to the end under `name`.
  static void watch(const std::string& name) {
    AddsManagerr::RewardName = name;
    ASSERT_TRUE(eng::ads().show(eng::AdType::RewardedVideo));
    // One frame is enough in instant mode; a video in ready mode takes about five seconds, so the
    // test that plays one calls show() itself.
    run(1);
  }

  /// Everything a reward may touch: the shared counters and the saved keys.
  static std::map<std::string, int> snapshot() {
    std::map<std::string, int> s = {
        {"MoneyScript.intCristals", MoneyScript::intCristals},
        {"BallonsManager.clockBallAdsWatchCount", BallonsManager::clockBallAdsWatchCount},
        {"BallonsManager.cloudBallAdsWatchCount", BallonsManager::cloudBallAdsWatchCount},
        {"BallonsManager.planetBallAdsWatchCount", BallonsManager::planetBallAdsWatchCount},
        {"BallonsManager.planetGreenBallAdsWatchCount",
         BallonsManager::planetGreenBallAdsWatchCount},
        {"InstrumentManager.toolsAdsWatchCount[0]", InstrumentManager::toolsAdsWatchCount[0]},
        {"InstrumentManager.toolsAdsWatchCount[1]", InstrumentManager::toolsAdsWatchCount[1]},
        {"InstrumentManager.toolsAdsWatchCount[2]", InstrumentManager::toolsAdsWatchCount[2]},
        {"LocationsManager.forestLocAdsWatchCount", LocationsManager::forestLocAdsWatchCount},
    };
    // Whole-number keys alone are compared, so a saved volume, a float, is not seen. The prefix
    // keeps a key apart from the static counters, letting one case check both memory and store.
    for (const auto& e : eng::store().entries())
      if (e.kind == eng::Store::Entry::Int) s["key " + e.key] = e.i;
    return s;
  }
  // Gives the new values, not the differences: coins going from 5 to 17 appear as 17. A new key
  // counts as a change, while one deleted since before is not reported.
  static std::map<std::string, int> changes(const std::map<std::string, int>& before) {
    std::map<std::string, int> out;
    for (const auto& [k, v] : snapshot()) {
      auto it = before.find(k);
      if (it == before.end() || it->second != v) out[k] = v;
    }
    return out;
  }
  static int count_named(const std::string& name) {
    int n = 0;
    eng::engine().for_each_object(
        [&](eng::Object* o) { n += o->name == name && o->active_in_hierarchy() ? 1 : 0; });
    return n;
  }
  static eng::Object* named(const std::string& name) {
    eng::Object* found = nullptr;
    eng::engine().for_each_object([&](eng::Object* o) {
      if (!found && o->name == name && o->active_in_hierarchy()) found = o;
    });
    return found;
  }
};

using Changes = std::map<std::string, int>;

// Each row lists the full set of changes, so a reward that also touched another watched counter or
// key would fail, and an empty set means the name pays nothing.
TEST_F(AdsRewards, EachNamePaysItsOwnEffectAndNothingElse) {
  struct Case {
    std::string name;
    Changes expected;
  };
  const Case cases[] = {
      {"GetClockBalloon",
       {{"BallonsManager.clockBallAdsWatchCount", 1}, {"key clockBallAdsWatchCount", 1}}},
      {"GetCloudBalloon",
       {{"BallonsManager.cloudBallAdsWatchCount", 1}, {"key cloudBallAdsWatchCount", 1}}},
      {"GetPlanetBalloon",
       {{"BallonsManager.planetBallAdsWatchCount", 1}, {"key planetBallAdsWatchCount", 1}}},
      {"GetPlanetGreenBalloon",
       {{"BallonsManager.planetGreenBallAdsWatchCount", 1},
        {"key planetGreenBallAdsWatchCount", 1}}},
      {"GetCoinsInBalloons", {{"MoneyScript.intCristals", 17}, {"key intCristals", 17}}},
      {"GetHairDryer",
       {{"InstrumentManager.toolsAdsWatchCount[0]", 1}, {"key toolsAdsWatchCount0", 1}}},
      {"GetVacCleaner",
       {{"InstrumentManager.toolsAdsWatchCount[1]", 1}, {"key toolsAdsWatchCount1", 1}}},
      {"GetHeadGun",
       {{"InstrumentManager.toolsAdsWatchCount[2]", 1}, {"key toolsAdsWatchCount2", 1}}},
      {"ForestLocation",
       {{"LocationsManager.forestLocAdsWatchCount", 1}, {"key forestLocAdsWatchCount", 1}}},
      // No loss panel here: nothing to continue.
      {"ContinueGameInArcade", {}},
      {"ContinueGameInLevels", {}},
      {"CollectX2Coins", {{"MoneyScript.intCristals", 12}, {"key intCristals", 12}}},
      // The doubled gift, while the gift is ready: 20 coins and the next wait.
      {"CollectX2Gift",
       {{"MoneyScript.intCristals", 25}, {"key intCristals", 25}, {"key giftReady", 0}}},
      // Exact names only.
      {"getcoinsinballoons", {}},
      {"GetCoinsInBalloons ", {}},
      {"", {}},
      {"Nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh("instant");
    // The starting 5 and the run's 7 make the totals tell the source: a fixed 12 gives 17, the
    // run's coins give 12, and the gift's 20 gives 25.
    MoneyScript::intCristals = 5;
    BallContact::CoinsInOneGame = 7;
    // The menu's gift component sits on the main camera.
    eng::Object* cam = eng::engine().create_object("Main Camera");
    cam->tag = "MainCamera";
    cam->add<eng::Camera>();
    auto* gift = cam->add<PresentUI>();
    eng::Object* timer = eng::engine().create_template("PresTimeSystem");
    timer->add<PresentTimeSystem>();
    gift->PresTimeSystem = timer;
    run(1);
    // Set after the components have had a frame, so their start cannot overwrite it. The saved key
    // is set as well because snapshot() sees the key, not the static, and its drop to 0 has to
    // show.
    PresentTimeSystem::giftReady = 1;
    eng::store().set_int("giftReady", 1);
    const auto before = snapshot();
    watch(c.name);
    EXPECT_EQ(changes(before), c.expected);
    EXPECT_EQ(AddsManagerr::RewardName, c.name);  // never cleared
  }
}

TEST_F(AdsRewards, TheNameStaysSoTwoVideosAfterOneWritePayTwice) {
  AddsManagerr::RewardName = "GetHairDryer";
  // The frame after each show lets that video finish; the name is written once, yet the dispatch
  // reads it for both payments.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(eng::ads().show(eng::AdType::RewardedVideo));
    run(1);
  }
  EXPECT_EQ(InstrumentManager::toolsAdsWatchCount[0], 2);
  EXPECT_EQ(eng::store().get_int("toolsAdsWatchCount0"), 2);
}

TEST_F(AdsRewards, AVideoClosedEarlyPaysNothingAndKeepsTheName) {
  fresh("ready");
  // A video has to load first: the button test below finds none ready after 0.5 s and one ready
  // after 2.5.
  run_seconds(2.1);
  MoneyScript::intCristals = 3;
  AddsManagerr::RewardName = "GetCoinsInBalloons";
  ASSERT_TRUE(eng::ads().show(eng::AdType::RewardedVideo));
  run_seconds(2);
  ASSERT_TRUE(eng::input().click_object("CloseVideo"));
  // Longer than a whole video, so a payment merely delayed by the early close would be caught.
  run_seconds(6);
  EXPECT_EQ(MoneyScript::intCristals, 3);
  EXPECT_FALSE(eng::store().has_key("intCristals"));
  EXPECT_EQ(AddsManagerr::RewardName, "GetCoinsInBalloons");
  // Watched to the end, the same name pays.
  ASSERT_TRUE(eng::ads().show(eng::AdType::RewardedVideo));
  run_seconds(5.1);
  EXPECT_EQ(MoneyScript::intCristals, 15);
}

TEST_F(AdsRewards, TwelveCoinsAtOnceThenTheBurstASecondLaterWithTheSavedVolume) {
  eng::store().set_float("soundsVolume", 0.3f);
  watch("GetCoinsInBalloons");
  EXPECT_EQ(MoneyScript::intCristals, 12);
  EXPECT_EQ(eng::store().get_int("intCristals"), 12);
  // With the frame inside watch(), 42 frames have run, about 0.93 s, and the burst is still to
  // come. Nine more make 51, about 1.13 s, just past the one-second delay.
  run_seconds(0.9);
  EXPECT_EQ(count_named("CoinsParticle(Clone)"), 0);
  run_seconds(0.2);
  ASSERT_EQ(count_named("CoinsParticle(Clone)"), 1);
  eng::Object* fx = named("CoinsParticle(Clone)");
  EXPECT_EQ(fx->position(), (eng::Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(fx->get<eng::AudioSource>()->volume, 0.3f);
  // The burst goes by itself.
  run_seconds(5);
  EXPECT_EQ(count_named("CoinsParticle(Clone)"), 0);
}

TEST_F(AdsRewards, CollectX2WithNoCoinsPaysNothingButStillRaisesTheBurstAboveTheScreen) {
  // A run screen: its canvas, and the main camera with the touch camera among its children.
  eng::Object* cam = eng::engine().create_object("Main Camera");
  cam->tag = "MainCamera";
  cam->set_position({0, 40, -49});
  cam->add<eng::Camera>();
  eng::Object* touch = eng::engine().create_object("TouchCamera", cam);
  auto* ortho = touch->add<eng::Camera>();
  ortho->orthographic = true;
  ortho->orthographic_size = 18;
  eng::ui::make_canvas("Canvas");
  // No coins from the run means 4 + 0 = 4, but the burst is still made, so it does not depend on
  // the amount paid.
  BallContact::CoinsInOneGame = 0;
  MoneyScript::intCristals = 4;
  watch("CollectX2Coins");
  EXPECT_EQ(MoneyScript::intCristals, 4);
  run_seconds(1.1);
  eng::Object* fx = named("CoinsParticle(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->position().x, 0, 1e-4);
  // 55 is 15 above the main camera's height of 40, and the z of -5 below is 44 in front of its
  // -49.
  EXPECT_NEAR(fx->position().y, 55, 1e-3);  // the screen's middle is at the camera's height
  EXPECT_NEAR(fx->position().z, -5, 1e-4);
}

TEST_F(AdsRewards, TheGetCoinsButtonIsBrightOnlyWhileAVideoIsReady) {
  struct Case {
    const char* mode;
    double after;
    eng::Color expected;
  };
  const eng::Color bright = eng::Color::rgba8(0, 219, 255, 255),
                   dim = eng::Color::rgba8(0, 56, 65, 255);
  for (const Case c : {Case{"ready", 0.5, dim}, Case{"ready", 2.5, bright}, Case{"none", 5, dim},
                       Case{"instant", 0, bright}}) {
    SCOPED_TRACE(std::string(c.mode) + " after " + std::to_string(c.after));
    fresh(c.mode);
    eng::ui::Canvas* canvas = eng::ui::make_canvas("Menu");
    // White at first, which is neither expected colour, so a match proves that the button has been
    // painted.
    eng::ui::Image* button =
        eng::ui::make_image(canvas->object(), "GetCoinsForVideoBut", {}, {1, 1, 1, 1});
    auto* ctrl = canvas->object()->add<AdsUICtrl>();
    ctrl->GetCoinsForVideoBut = button->object();
    run_seconds(c.after);
    // The instant row waits 0 s, so this frame is what gives the control a chance to run there.
    run(1);
    EXPECT_EQ(button->color, c.expected);
  }
}

TEST_F(AdsRewards, TheGetCoinsButtonAsksEvenWithoutAVideoAndCalmsItsAnimation) {
  struct Case {
    const char* mode;
    int coins;
  };
  for (const Case c : {Case{"none", 0}, Case{"instant", 12}}) {
    SCOPED_TRACE(c.mode);
    fresh(c.mode);
    eng::ui::Canvas* canvas = eng::ui::make_canvas("Menu");
    eng::ui::Image* button =
        eng::ui::make_image(canvas->object(), "GetCoinsForVideoBut", {}, {1, 1, 1, 1});
    auto* anim = button->object()->add<eng::Animation>();
    anim->add_clip("attention", 0.8f, eng::WrapMode::Loop)
        .scale({{0, {1, 1, 1}}, {0.4f, {1.2f, 1.2f, 1}}, {0.8f, {1, 1, 1}}});
    anim->play("attention");
    auto* ctrl = canvas->object()->add<AdsUICtrl>();
    ctrl->GetCoinsForVideoBut = button->object();
    // Nine frames into the clip the button is between scale 1 and 1.2, so finding it at 1
    // afterwards shows that the call put it back, not that it had never moved.
    run_seconds(0.2);
    ctrl->GetCoinsForVideo();
    EXPECT_EQ(AddsManagerr::RewardName, "GetCoinsInBalloons");
    EXPECT_FALSE(anim->is_playing());
    EXPECT_EQ(button->object()->local_scale(), (eng::Vec3{1, 1, 1}));
    run(2);
    EXPECT_EQ(MoneyScript::intCristals, c.coins);
  }
}

TEST_F(AdsRewards, OneAdManagerForTheWholeProcessKeptAcrossSceneLoads) {
  eng::engine().reset();
  game::register_scenes();
  eng::engine().scenes.load("Endless");
  run(2);
  eng::Object* first = named("AdsManager(Clone)");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->is_persistent());
  EXPECT_TRUE(eng::ads().initialised());
  const eng::ObjectRef ref = first;
  for (int load = 0; load < 2; ++load) {
    eng::engine().scenes.load("Endless");
    run(2);
    EXPECT_EQ(count_named("AdsManager(Clone)"), 1);
    // A count of one would also hold for a manager destroyed and made again on each load;
    // comparing with the reference kept from the first load shows it is the same object.
    EXPECT_EQ(named("AdsManager(Clone)"), ref.get());
  }
  // Its coin burst survives the scenes it was made in.
  eng::run_config().ads_mode = "instant";
  watch("GetCoinsInBalloons");
  run_seconds(1.1);
  EXPECT_EQ(count_named("CoinsParticle(Clone)"), 1);
}

}  // namespace
