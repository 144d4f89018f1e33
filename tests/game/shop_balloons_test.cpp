// The balloon collection as a player meets it in the shop: each balloon's condition at its
// boundary and one below, buying with too few coins, video balloons counting finished videos
// only, the secret balloons, what a tap may and may not reach, and the choice kept.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/platform/ad_service.h"
#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/MoneyScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/BallManager.h"
#include "shop_fixture.h"

namespace {

using Rules = ShopScene;

// Mission text n in `lang` (English unless told).
std::string mission(int n, int lang = 1) {
  const int was = MyLangSystem::langNum;
  MyLangSystem::langNum = lang;
  std::string t = LangsInMenu::Mission(n);
  MyLangSystem::langNum = was;
  return t;
}

bool playing(eng::Object* o) {
  auto* a = o ? o->get<eng::Animation>() : nullptr;
  return a && a->is_playing();
}

// Score and mission balloons: the saved counter, its threshold, the refusal text and its suffix.
struct GoalCase {
  int k;
  const char* key;
  int need;
  int refusal;
  const char* suffix;
};
const GoalCase kGoals[] = {
    {1, "maxScore", 45, 0, ""},
    {2, "maxScore", 55, 1, ""},
    {3, "maxScore", 75, 2, ""},
    {4, "maxScore", 30, 3, ""},
    {5, "maxScore", 110, 4, ""},
    {6, "playedCount", 30, 5, "/30"},
    {7, "KilledByNeedleTotal", 12, 6, "/12"},
    {8, "KilledByFireballTotal", 50, 7, "/50"},
    {9, "KilledByBirdTotal", 15, 8, "/15"},
    {10, "KilledBirdCountTotal", 50, 9, "/50"},
    {11, "KilledBirdMaxCountInOneGame", 20, 10, "/20"},
    {12, "YSFCountTotal", 30, 11, "/30"},
    {13, "YSFCountInOneGame", 10, 12, "/10"},
};

TEST_F(Rules, EachGoalBalloonIsRefusedOneBelowItsGoalAndClaimedAtIt) {
  for (const GoalCase& c : kGoals) {
    SCOPED_TRACE(kBalloons[static_cast<size_t>(c.k)].name);
    // One below: the refusal sound, the panel with the text and the count; nothing owned.
    game::reset_app();
    eng::store().set_int(c.key, c.need - 1);
    open();
    tap(kBalloons[static_cast<size_t>(c.k)].name);
    EXPECT_EQ(sound(), "knock_soft");
    EXPECT_TRUE(shown("MissionsPanel"));
    EXPECT_EQ(panel_text(), mission(c.refusal) + std::to_string(c.need - 1) + c.suffix);
    EXPECT_EQ(saved("bought[" + std::to_string(c.k) + "]"), 0);
    EXPECT_EQ(BallonsManager::ballNum, 0);
    EXPECT_EQ(tint(c.k), (eng::Color{0, 0, 0, 1}));
    // A mission balloon's tag shows the progress toward its goal.
    if (c.k >= 6) {
      eng::Object* tag = eng::engine().find("MissionTag" + std::to_string(c.k))->child(0);
      EXPECT_TRUE(tag->active_self());
      EXPECT_EQ(tag->find_child("Text")->get<eng::ui::Text>()->text,
                std::to_string(c.need - 1) + c.suffix);
    }
    // OK closes the panel and clears its text.
    click("YUPBut");
    EXPECT_FALSE(shown("MissionsPanel"));
    EXPECT_EQ(panel_text(), "");

    // At the goal: claimed with the unlock sound, painted, chosen, saved at once.
    game::reset_app();
    eng::store().set_int(c.key, c.need);
    open();
    const int waiting = UnlockedInfromation::newThings;
    EXPECT_GE(waiting, 1);
    tap(kBalloons[static_cast<size_t>(c.k)].name);
    EXPECT_EQ(sound(), "unlock");
    EXPECT_FALSE(shown("MissionsPanel"));
    EXPECT_EQ(saved("bought[" + std::to_string(c.k) + "]"), 1);
    EXPECT_EQ(saved("ballNum"), c.k);
    EXPECT_EQ(BallonsManager::ballNum, c.k);
    EXPECT_EQ(tint(c.k), kBalloons[static_cast<size_t>(c.k)].owned);
    EXPECT_EQ(UnlockedInfromation::newThings, waiting - 1);
    EXPECT_EQ(UnlockedInfromation::newBalloons, waiting - 1);
    if (c.k <= 5) {
      EXPECT_EQ(m().BallonForScorePrice[static_cast<size_t>(c.k)]->text, "");
    } else {
      run(1);
      EXPECT_FALSE(eng::engine().find("MissionTag" + std::to_string(c.k))->child(0)->active_self());
    }
    // Tapped again: only chosen, with the choose sound; the counters stay.
    BallonsManager::ballNum = 0;
    tap(kBalloons[static_cast<size_t>(c.k)].name);
    EXPECT_EQ(sound(), "click_select");
    EXPECT_EQ(BallonsManager::ballNum, c.k);
    EXPECT_EQ(UnlockedInfromation::newThings, waiting - 1);
  }
}

TEST_F(Rules, OwnedBalloonsShowTheirColoursAtStartAndTheFirstBalloonIsAlwaysThere) {
  eng::store().set_int("bought[8]", 1);
  eng::store().set_int("bought[12]", 1);
  eng::store().set_int("bought[3]", 1);
  open();
  EXPECT_EQ(tint(8), (eng::Color{0.62f, 0.62f, 1, 1}));
  EXPECT_EQ(tint(12), (eng::Color{1, 0.62f, 0.62f, 1}));
  EXPECT_EQ(tint(3), (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(tint(4), (eng::Color{0, 0, 0, 1}));
  EXPECT_EQ(m().BallonForScorePrice[3]->text, "");
  EXPECT_EQ(m().BallonForScorePrice[4]->text, "30");
  // Balloon 0 is chosen on a fresh store, and a tap on it chooses it back.
  BallonsManager::ballNum = 3;
  tap("Ball");
  EXPECT_EQ(sound(), "click_select");
  EXPECT_EQ(saved("ballNum"), 0);
}

TEST_F(Rules, CoinBalloonsCostTheirPriceAndTooFewCoinsChangeNothing) {
  const struct {
    int k;
    int price;
  } kPrices[] = {{14, 93}, {15, 71}, {16, 123}, {17, 157}};
  for (const auto& c : kPrices) {
    SCOPED_TRACE(c.k);
    game::reset_app();
    eng::store().set_int("intCristals", c.price - 1);
    open();
    tap(kBalloons[static_cast<size_t>(c.k)].name);
    EXPECT_EQ(sound(), "knock_soft");
    EXPECT_EQ(panel_text(), mission(13));
    EXPECT_TRUE(playing(shop.get_coins_button));
    EXPECT_EQ(MoneyScript::intCristals, c.price - 1);
    EXPECT_EQ(saved("intCristals"), c.price - 1);
    EXPECT_EQ(saved("bought[" + std::to_string(c.k) + "]"), 0);
    EXPECT_TRUE(m().forCristalPrices[static_cast<size_t>(c.k - 14)]->active_self());
    click("YUPBut");
    EXPECT_FALSE(playing(shop.get_coins_button));

    // A balance equal to the price buys it and leaves nothing; the coin display follows.
    MoneyScript::intCristals = c.price;
    tap(kBalloons[static_cast<size_t>(c.k)].name);
    EXPECT_EQ(sound(), "unlock");
    EXPECT_EQ(MoneyScript::intCristals, 0);
    EXPECT_EQ(saved("intCristals"), 0);
    EXPECT_EQ(saved("bought[" + std::to_string(c.k) + "]"), 1);
    EXPECT_EQ(saved("ballNum"), c.k);
    EXPECT_FALSE(m().forCristalPrices[static_cast<size_t>(c.k - 14)]->active_self());
    run(1);
    EXPECT_EQ(shop.coins_text->text, "0");
    // Owned: a tap only chooses it, for free.
    MoneyScript::intCristals = 500;
    tap(kBalloons[static_cast<size_t>(c.k)].name);
    EXPECT_EQ(sound(), "click_select");
    EXPECT_EQ(MoneyScript::intCristals, 500);
  }
}

TEST_F(Rules, VideoBalloonsCountOnlyVideosWatchedToTheEnd) {
  eng::store().set_int("clockBallAdsWatchCount", 4);
  open(true, "ready");
  run(45 * 3);  // the local service has a video ready after 2 s
  tap("BallonClock");
  EXPECT_EQ(sound(), "");  // an offer makes no sound
  EXPECT_TRUE(m().video_reward());
  EXPECT_EQ(AddsManagerr::RewardName, "GetClockBalloon");
  EXPECT_EQ(panel_text(), mission(17));
  run(1);
  EXPECT_TRUE(shown("WatchVideoBut"));
  EXPECT_FALSE(shown("YUPBut"));
  // A video closed early pays nothing.
  click("WatchVideoBut");
  EXPECT_FALSE(shown("MissionsPanel"));
  run(45);
  ASSERT_TRUE(eng::input().click_object("CloseVideo"));
  run(45);
  EXPECT_EQ(BallonsManager::clockBallAdsWatchCount, 4);
  EXPECT_EQ(saved("clockBallAdsWatchCount"), 4);
  // Watched to the end: the fifth; the tag reads 5/5 and gives way to the get-it label.
  run(45 * 4);
  tap("BallonClock");
  run(1);
  click("WatchVideoBut");
  run(45 * 6);
  EXPECT_EQ(BallonsManager::clockBallAdsWatchCount, 5);
  EXPECT_EQ(saved("clockBallAdsWatchCount"), 5);
  run(1);
  EXPECT_EQ(m().videoBallsPrices[0]->child(0)->get<eng::ui::Text>()->text, "5/5");
  EXPECT_FALSE(m().videoBallsPrices[0]->active_self());
  EXPECT_TRUE(m().GetClockText->active_self());
  // The next tap claims it, free.
  MoneyScript::intCristals = 3;
  tap("BallonClock");
  EXPECT_EQ(sound(), "unlock");
  EXPECT_EQ(saved("bought[18]"), 1);
  EXPECT_EQ(saved("ballNum"), 18);
  EXPECT_EQ(MoneyScript::intCristals, 3);
  EXPECT_FALSE(m().GetClockText->active_self());
}

TEST_F(Rules, WithNoVideoReadyTheOfferShowsTheWaitLabelAndCanStillBeClosed) {
  open(true, "none");
  tap("BallonCloud");
  run(1);
  EXPECT_TRUE(shown("WaitText"));
  EXPECT_FALSE(shown("WatchVideoBut"));
  EXPECT_FALSE(shown("YUPBut"));
  click("MissionsClose");
  EXPECT_FALSE(shown("MissionsPanel"));
  EXPECT_FALSE(m().video_reward());
}

// Secret balloons: videos and coins together, each side at its boundary.
struct SecretCase {
  int k;
  int videos;
  int coins;
  const char* expect;  // "claim", "coins", "video+coins", "video"
  int text;            // MissionsTexts entry shown, -1 for none
};
const SecretCase kSecrets[] = {
    {20, 8, 59, "coins", 13},       {20, 8, 60, "claim", -1}, {20, 7, 59, "video+coins", 19},
    {20, 7, 60, "video", 22},       {21, 5, 89, "coins", 13}, {21, 5, 90, "claim", -1},
    {21, 4, 89, "video+coins", 20}, {21, 4, 90, "video", 21},
};

TEST_F(Rules, SecretBalloonsNeedTheirVideosAndThenTheirCoins) {
  for (const SecretCase& c : kSecrets) {
    SCOPED_TRACE(std::to_string(c.k) + " " + std::to_string(c.videos) + " " +
                 std::to_string(c.coins));
    game::reset_app();
    eng::store().set_int(c.k == 20 ? "planetBallAdsWatchCount" : "planetGreenBallAdsWatchCount",
                         c.videos);
    eng::store().set_int("intCristals", c.coins);
    open();
    const size_t j = static_cast<size_t>(c.k - 20);
    EXPECT_FALSE(balloon(c.k)->active_self());  // the silhouette stands in for it
    tap(kBalloons[static_cast<size_t>(c.k)].name);
    const std::string e = c.expect;
    if (e == "claim") {
      EXPECT_EQ(sound(), "unlock");
      EXPECT_TRUE(balloon(c.k)->active_self());
      EXPECT_FALSE(m().secretBlackBalls[j]->active_self());
      EXPECT_FALSE(m().secretBallsPrices[j]->active_self());
      EXPECT_EQ(tint(c.k), (eng::Color{1, 1, 1, 1}));
      EXPECT_EQ(saved("bought[" + std::to_string(c.k) + "]"), 1);
      EXPECT_EQ(saved("ballNum"), c.k);
      EXPECT_EQ(saved("intCristals"), 0);
      EXPECT_FALSE(shown("MissionsPanel"));
      continue;
    }
    EXPECT_EQ(sound(), "");
    EXPECT_EQ(saved("bought[" + std::to_string(c.k) + "]"), 0);
    EXPECT_EQ(MoneyScript::intCristals, c.coins);
    EXPECT_EQ(panel_text(), mission(c.text));
    EXPECT_EQ(playing(shop.get_coins_button), e != "video");
    EXPECT_EQ(m().video_reward(), e != "coins");
    if (e != "coins") {
      EXPECT_EQ(AddsManagerr::RewardName, c.k == 20 ? "GetPlanetBalloon" : "GetPlanetGreenBalloon");
    }
  }
}

TEST_F(Rules, NoTapSequenceGetsABalloonThatIsNotAvailable) {
  open();
  // Every balloon, tapped again and again, with the panel's buttons in between.
  for (int round = 0; round < 3; ++round)
    for (int k = 0; k < keys::kBalloonCount; ++k) {
      eng::Object* o = eng::engine().find(kBalloons[static_cast<size_t>(k)].name);
      if (!o) continue;
      tap(kBalloons[static_cast<size_t>(k)].name);
      if (shown("YUPBut")) click("YUPBut");
      if (shown("MissionsClose")) click("MissionsClose");
    }
  for (int k = 1; k < keys::kBalloonCount; ++k)
    EXPECT_EQ(saved("bought[" + std::to_string(k) + "]"), 0) << k;
  EXPECT_EQ(BallonsManager::ballNum, 0);
  EXPECT_EQ(MoneyScript::intCristals, 0);
}

TEST_F(Rules, TapsReachTheBalloonsOnlyWhereTheyAreSeen) {
  eng::store().set_int("maxScore", 100);
  open();
  const eng::Vec2 ball3 = screen_of("Ball3");
  // A finger that drags the list from a balloon claims nothing.
  eng::input().push_press(0, ball3);
  run(1);
  eng::input().push_drag(0, ball3 + eng::Vec2{-60, 0});
  run(1);
  eng::input().push_drag(0, ball3 + eng::Vec2{-160, 0});
  run(1);
  eng::input().push_release(0, ball3 + eng::Vec2{-160, 0});
  run(1);
  EXPECT_EQ(saved("bought[2]"), 0);
  // The information panel over the balloons keeps its taps.
  run(45);
  eng::store().set_int("maxScore", 40);
  tap("Ball2");
  ASSERT_TRUE(shown("MissionsPanel"));
  eng::store().set_int("maxScore", 100);
  tap_at(ball3);
  EXPECT_EQ(saved("bought[2]"), 0);
  // With the shop closed nothing is reached.
  click("YUPBut");
  frame->set_active(false);
  run(1);
  eng::store().set_int("maxScore", 100);
  tap_at(ball3);
  EXPECT_EQ(saved("bought[2]"), 0);
}

TEST_F(Rules, ATapThatOpensOrClosesSomethingOverTheListNeverReachesTheBalloonUnderIt) {
  eng::store().set_int("maxScore", 100);
  open();
  const eng::Vec2 ball3 = screen_of("Ball3");
  frame->set_active(false);
  // A button over the whole screen that opens the shop, as the menu's shop button does; the
  // press and the release come in one frame, as a quick tap does.
  eng::Object* canvas = frame->parent();
  eng::ui::Image* opener = eng::ui::make_panel(canvas, "Opener", {0, 0, 0, 0});
  auto* b = opener->object()->add<eng::ui::Button>();
  eng::ObjectRef f = frame, o = opener->object();
  b->on_click.push_back([f, o] {
    f->set_active(true);
    o->set_active(false);
  });
  run(1);
  tap_at(ball3);
  ASSERT_TRUE(frame->active_self());
  run(2);
  EXPECT_EQ(saved("bought[2]"), 0);
  // A panel over the list that closes on the tap keeps that tap too.
  eng::ui::Image* cover = eng::ui::make_panel(canvas, "Cover", {0, 0, 0, 0.3f});
  eng::ObjectRef c = cover->object();
  cover->object()->add<eng::ui::Button>()->on_click.push_back([c] { c->set_active(false); });
  run(1);
  tap_at(ball3);
  ASSERT_FALSE(cover->object()->active_self());
  run(2);
  EXPECT_EQ(saved("bought[2]"), 0);
  // The next tap is the player's own.
  tap_at(ball3);
  EXPECT_EQ(saved("bought[2]"), 1);
}

TEST_F(Rules, TheMarkerFollowsTheChosenBalloonAndOwnedBalloonsTurn) {
  eng::store().set_int("bought[6]", 1);
  eng::store().set_int("bought[7]", 1);
  eng::store().set_int("KilledByNeedleTotal", 12);
  eng::store().set_int("intCristals", 100);
  open();
  eng::Object* marker = m().BallSelectedImg.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->parent()->name, "BallonsForScore");
  tap("BallonMouse");
  EXPECT_EQ(sound(), "click_select");
  EXPECT_EQ(BallonsManager::ballNum, 7);
  run(1);
  EXPECT_EQ(marker->parent()->name, "BallonsForMissions");
  EXPECT_NEAR(marker->local_position().x, balloon(7)->local_position().x, 1e-3);
  EXPECT_LT(marker->local_position().y, balloon(7)->local_position().y);
  tap("BallonGearwheel");
  run(1);
  EXPECT_EQ(marker->parent()->name, "BalloonsForCristal");

  // One second of turning: 30 degrees, about z for balloons 0 and 6, y for the others;
  // unowned balloons stand still.
  const eng::Quat q0 = balloon(0)->local_rotation(), q6 = balloon(6)->local_rotation();
  const eng::Quat q7 = balloon(7)->local_rotation(), q9 = balloon(9)->local_rotation();
  run(45);
  auto turned = [](eng::Quat a, eng::Quat b) { return (a.conjugate() * b).euler(); };
  EXPECT_NEAR(std::fabs(turned(q0, balloon(0)->local_rotation()).z), 30, 1.5);
  EXPECT_NEAR(std::fabs(turned(q6, balloon(6)->local_rotation()).z), 30, 1.5);
  EXPECT_NEAR(std::fabs(turned(q7, balloon(7)->local_rotation()).y), 30, 1.5);
  EXPECT_NEAR(turned(q9, balloon(9)->local_rotation()).length(), 0, 1e-3);
}

TEST_F(Rules, TextsFollowTheLanguage) {
  eng::store().set_int("KilledByNeedleTotal", 11);
  eng::store().set_int("langNum", 0);
  open();
  tap("BallonMouse");
  EXPECT_EQ(panel_text(), mission(6, 0) + "11/12");
  EXPECT_EQ(eng::engine().find("GroupTitle")->get<eng::ui::Text>()->text, "МИССИИ");
  // The menu's English button relabels the shop at once, tabs and list alike.
  eng::engine().find_object_of_type<MyLangSystem>()->SwitchToEng();
  run(2);
  EXPECT_EQ(eng::engine().find("GroupTitle")->get<eng::ui::Text>()->text, "MISSION");
  EXPECT_EQ(eng::engine().find("BalloonsTab")->find_child("Text")->get<eng::ui::Text>()->text,
            "Balloons");
}

// The game scene's balloon: the chosen model shown and flying on its own.
TEST_F(Rules, TheGameSceneShowsTheChosenBalloonOnItsOwn) {
  for (int chosen : {0, 2, 21, 40}) {
    game::reset_app();
    BallonsManager::ballNum = chosen;
    eng::Object* parent = nullptr;
    BallManager* bm = nullptr;
    {
      eng::Engine::BuildScope scope;
      parent = eng::engine().create_object("Balls");
      for (int k = 0; k < keys::kBalloonCount; ++k)
        eng::engine()
            .create_object(kBalloons[static_cast<size_t>(k)].name, parent)
            ->set_active(false);
      bm = eng::engine().create_object("Manager")->add<BallManager>();
      bm->BallsParent = parent;
    }
    run(1);
    const int shown_k = chosen < keys::kBalloonCount ? chosen : 0;
    ASSERT_EQ(bm->balls.size(), static_cast<size_t>(keys::kBalloonCount));
    eng::Object* b = bm->chosen();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, kBalloons[static_cast<size_t>(shown_k)].name);
    EXPECT_TRUE(b->active_in_hierarchy());
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(parent->child_count(), keys::kBalloonCount - 1);
  }
}

}  // namespace
