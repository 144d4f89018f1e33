// The loss panel, its continue offer and "Collect X2", the continue through a finished video
// and the armour after it, in the endless scene through the real frame loop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/ui/rect.h"
#include "game/endless/CristalScript.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/MoneyScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_rewards_fixture.h"

namespace {

using eng::Vec3;

// Plays the endless run through a loss and out of it again: a burst brings up the panel, the tests
// click its buttons or call the ad manager directly, and a finished video either revives the
// balloon with armour or pays out coins. The tests share static state such as the score, the run's
// coins and the armour flag, so they set what they need after opening the scene. Frame loops count
// 45 frames to a second. Time checks run longer than the period tested: 12 s against the offer's
// 11, 3.2 s against the armour's 3.
class EndlessLoss : public EndlessRewardsTest {};

// ---- the panel ----------------------------------------------------------------------------

TEST_F(EndlessLoss, ThePanelComesUpTwoPointSixSecondsAfterTheBurstWithTheScores) {
  struct Case {
    int lang;
    const char* text;
  };
  const Case cases[] = {{1, "your score: 12\nbest score: 30"},
                        {0, "ваш счет: 12\nлучший счет: 30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    open([&] {
      MyLangSystem::langNum = c.lang;
      keys::save(keys::maxScore, 30);
    });
    quiet();
    hold_ball(clear_spot());
    run(5);  // the rows below are counted first
    Score::score = 12;
    burst_on_saw();
    // 2.55 s and then 0.1 s more bracket the 2.6 s delay: the panel must still be hidden at the
    // first check and up at the second, which comes at 2.65 s.
    run_seconds(2.55);
    EXPECT_FALSE(panel_shown());
    EXPECT_NE(eng::engine().find("Score"), nullptr);
    run_seconds(0.1);
    ASSERT_TRUE(panel_shown());
    EXPECT_EQ(eng::engine().find("Score"), nullptr);
    EXPECT_EQ(panel_text(), c.text);
    // Its fixed labels are in the same language.
    const auto label = [](eng::Object* button) {
      return button->find_child("Text")->get<eng::ui::Text>()->text;
    };
    EXPECT_EQ(label(offer()), c.lang == 1 ? "Continue" : "Продолжить");
    EXPECT_EQ(label(collect()), c.lang == 1 ? "Collect X2" : "Удвоить Х2");
    EXPECT_EQ(lose_panel()->find_child("Card/Earned/EarnedText")->get<eng::ui::Text>()->text,
              c.lang == 1 ? "you earned:" : "Вы заработали:");
  }
}

TEST_F(EndlessLoss, WithoutAVideoTheOfferWaitsInItsSceneColoursAndTheButtonsDoNothing) {
  eng::run_config().ads_mode = "none";
  open();
  quiet();
  // Collect X2 stays hidden when the run earned no coins, so without these two the button could
  // not be shown and clicked below.
  BallContact::CoinsInOneGame = 2;
  burst_and_wait_for_panel();
  const eng::Color idle = offer()->get<eng::ui::Image>()->color;
  // Longer than the 11 s an offer lasts once it counts, so an offer that counted without a video
  // would already be gone.
  run_seconds(15);
  EXPECT_TRUE(shown(offer()));
  EXPECT_TRUE(GameContinue::showButton);
  EXPECT_FLOAT_EQ(game_continue()->countdown(), 0);
  EXPECT_EQ(offer()->get<eng::ui::Image>()->color, idle);
  EXPECT_FALSE(offer()->get<eng::Animation>()->is_playing());
  for (const auto& seg : game_continue()->loadImgs)
    EXPECT_EQ(seg->sprite, game_continue()->loadSprites[0]);

  // A marker value: a click that started a video would replace it with that video's reward name.
  AddsManagerr::RewardName = "before";
  click("ContPanel");
  click("CollectX2But");
  EXPECT_FALSE(video_showing());
  EXPECT_EQ(AddsManagerr::RewardName, "before");
  EXPECT_TRUE(shown(collect()));
}

TEST_F(EndlessLoss, TheOfferRunsOneSegmentASecondWhileAVideoIsReadyAndGoesAtEleven) {
  eng::run_config().ads_mode = "none";
  open();
  quiet();
  burst_and_wait_for_panel();
  run_seconds(3);
  // The mode is switched in the middle of the run, so the panel has to notice a video that becomes
  // ready after it has already come up.
  eng::run_config().ads_mode = "ready";
  // Counting starts with the first frame a video is ready, lit and pulsing.
  for (int f = 0; f < 45 * 20; ++f) {
    run(1);
    // Leaves before the zero check, because the countdown may already have moved in the frame the
    // video becomes ready.
    if (video_ready()) break;
    ASSERT_FLOAT_EQ(game_continue()->countdown(), 0);
  }
  ASSERT_TRUE(video_ready());
  // Starts at one to include the frame that ended the loop above. The frame that hides the offer
  // is counted too, so 11 s is about 495 frames, and the 0.05 s tolerance allows roughly two
  // either way.
  int frames = 1;
  while (shown(offer()) && frames < 45 * 20) {
    run(1);
    ++frames;
    // The frame that withdraws the offer also ends its lit look and its countdown, so the checks
    // below apply only while it is shown.
    if (!shown(offer())) break;
    EXPECT_EQ(offer()->get<eng::ui::Image>()->color, eng::Color::rgba8(246, 194, 255, 255));
    EXPECT_TRUE(offer()->get<eng::Animation>()->is_playing());
    // Only whole seconds light a segment: at 3.4 n is 3, so segments 0 to 2 have the lit sprite
    // and 3 to 9 the plain one. From 10 on all ten are lit, for the last second.
    const int n = static_cast<int>(std::floor(game_continue()->countdown()));
    for (int k = 0; k < 10; ++k)
      EXPECT_EQ(game_continue()->loadImgs[static_cast<size_t>(k)]->sprite,
                game_continue()->loadSprites[k < n ? 1 : 0])
          << "segment " << k << " at " << game_continue()->countdown();
  }
  EXPECT_NEAR(frames / 45.0, 11, 0.05);
  EXPECT_FALSE(GameContinue::showButton);
  EXPECT_FLOAT_EQ(game_continue()->countdown(), 0);
  run_seconds(10);
  EXPECT_FALSE(shown(offer())) << "gone for this run";
}

// ---- the continue -------------------------------------------------------------------------

TEST_F(EndlessLoss, AFinishedVideoContinuesWithThreeSecondsOfArmour) {
  open();
  quiet();
  // Two walls are put above the balloon so that the empty tag search after the continue shows they
  // were removed.
  copy(spawner()->blackWalls[0], clear_spot() + Vec3{0, 8, 0});
  copy(spawner()->blackWalls[1], clear_spot() + Vec3{0, 16, 0});
  burst_and_wait_for_panel();
  click("ContPanel");
  EXPECT_EQ(AddsManagerr::RewardName, "ContinueGameInArcade");
  ASSERT_TRUE(video_showing());
  EXPECT_EQ(eng::engine().time.time_scale, 0);

  // The frame the video ends is the frame the balloon comes back.
  float cam_y = 0;
  for (int f = 0; f < 45 * 6 && video_showing(); ++f) {
    // Taken before each frame, so when the loop ends it holds the camera's height from just before
    // the balloon came back, which is what the return position is measured against.
    cam_y = main_camera()->position().y;
    run(1);
  }
  ASSERT_FALSE(video_showing());
  ASSERT_TRUE(ball()->active_in_hierarchy());
  EXPECT_FALSE(LoseScript::lose);
  EXPECT_TRUE(GameContinue::armor);
  EXPECT_FALSE(GameContinue::showButton);
  EXPECT_NEAR(ball()->position().x, 0, 0.05f);
  EXPECT_NEAR(ball()->position().y, cam_y - 6, 0.3f);
  EXPECT_NEAR(hub()->instrum->position().y - ball()->position().y, 6, 0.6f);
  EXPECT_TRUE(eng::engine().find_all_with_tag("BlackWall").empty());
  EXPECT_NE(eng::engine().find("Score"), nullptr);
  // During the armour the panel is only scaled to nothing and stays active; it is switched off
  // when the armour runs out, as checked further down.
  EXPECT_TRUE(lose_panel()->active_in_hierarchy());
  EXPECT_EQ(lose_panel()->local_scale(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(shown(offer()));
  EXPECT_TRUE(shown(game_continue()->armorPanel.get()));

  // The bar empties at 360 a second; a saw on the balloon does nothing meanwhile.
  auto* bar = game_continue()->armorLine->get_component<eng::ui::UIRect>();
  run_seconds(1);
  // At one second the width is 1080 - 360 = 720, and at three it reaches zero. The first check
  // uses the component's own timer, the second the test's clock, hence its wider tolerance.
  EXPECT_NEAR(bar->size().x, 1080 - 360 * game_continue()->armor_time(), 1);
  EXPECT_NEAR(bar->size().x, 720, 12);
  hold_ball(clear_spot());
  copy(spawner()->SawTemplate, ball()->position());
  // Brings the armour to about 2.5 s with the saw on the balloon; the 0.6 s that follows carries
  // it past three.
  run_seconds(1.5);
  EXPECT_FALSE(burst());
  run_seconds(0.6);
  EXPECT_FALSE(GameContinue::armor);
  EXPECT_FALSE(lose_panel()->active_in_hierarchy());
  EXPECT_FALSE(shown(game_continue()->armorPanel.get()));
  // Unprotected now: the next saw bursts it.
  copy(spawner()->SawTemplate, ball()->position());
  for (int i = 0; i < 10 && !burst(); ++i) run(1);
  EXPECT_TRUE(burst());
}

TEST_F(EndlessLoss, AfterAContinueTheHazardsRestartAndOneMoreSawRoutineRunsForTheRest) {
  // In this mode the reward arrives within a frame of the click, so there is no video to sit
  // through.
  eng::run_config().ads_mode = "instant";
  open();
  quiet();
  burst_and_wait_for_panel();
  click("ContPanel");
  run(1);
  ASSERT_TRUE(GameContinue::armor);
  EXPECT_FLOAT_EQ(spawner()->blackWallWaitTime, 0.01f);
  // The score has not reached the saws' number, so every saw is the continue's. They keep
  // coming long after the panel (where the continue ran) has been switched off.
  ASSERT_LT(Score::score, score()->saw_score());
  run_seconds(4);
  ASSERT_FALSE(lose_panel()->active_in_hierarchy());
  int saws_later = 0;
  std::vector<eng::ObjectRef> seen;
  // Saws already in the scene are recorded first, so only those that appear during the loop are
  // counted.
  for (eng::Object* s : named("Saw(Clone)")) seen.push_back(s->ref());
  for (int f = 0; f < 45 * 40; ++f) {
    hold_ball(clear_spot());  // out of the saws' way, below the rows
    // Set again every frame, since the armour would otherwise lapse and a stray hit could end the
    // run before the 40 s are over.
    GameContinue::armor = true;
    run(1);
    for (eng::Object* s : named("Saw(Clone)")) {
      bool known = false;
      for (const auto& r : seen) known = known || r == s->ref();
      if (!known) {
        seen.push_back(s->ref());
        ++saws_later;
      }
    }
  }
  EXPECT_GE(saws_later, 3);
}

TEST_F(EndlessLoss, ASecondBurstShowsThePanelWithoutTheOffer) {
  eng::run_config().ads_mode = "instant";
  open();
  quiet();
  burst_and_wait_for_panel();
  click("ContPanel");
  run_seconds(3.2);
  ASSERT_FALSE(GameContinue::armor);
  ASSERT_FALSE(lose_panel()->active_in_hierarchy());
  // Called a second time because the continue has started the hazards again.
  quiet();
  burst_and_wait_for_panel();
  run_seconds(1);
  EXPECT_EQ(lose_panel()->local_scale(), (Vec3{1, 1, 1}));  // its show brings it back
  for (int f = 0; f < 45 * 12; ++f) {
    run(1);
    ASSERT_FALSE(shown(offer())) << "one continue per run";
  }
  // The click must also find nothing to press, so the offer is out of reach as well as out of
  // sight.
  EXPECT_FALSE(eng::input().click_object("ContPanel"));
}

TEST_F(EndlessLoss, ARewardArrivingAfterTheOfferWasWithdrawnStillContinues) {
  open();
  quiet();
  burst_and_wait_for_panel();
  run_seconds(12);
  ASSERT_FALSE(GameContinue::showButton);
  ASSERT_FALSE(shown(offer()));
  // The ad manager outlives scenes; its dispatch finds the panel by name.
  eng::Object* manager = eng::engine().find("AdsManager(Clone)");
  ASSERT_NE(manager, nullptr);
  // Called directly because the button is gone; this stands for a reward that comes in after the
  // countdown has ended.
  manager->get<AddsManagerr>()->ShowRewardVideo("ContinueGameInArcade");
  watch_to_the_end();
  EXPECT_TRUE(ball()->active_in_hierarchy());
  EXPECT_TRUE(GameContinue::armor);
  EXPECT_FALSE(LoseScript::lose);
}

TEST_F(EndlessLoss, AVideoClosedEarlyLeavesTheRunLostAndTheOfferWaiting) {
  open();
  quiet();
  burst_and_wait_for_panel();
  click("ContPanel");
  run_seconds(2);
  // Two seconds in, the video has not finished, so closing it must give no reward.
  click("CloseVideo");
  run_seconds(1);
  EXPECT_TRUE(LoseScript::lose);
  EXPECT_FALSE(ball()->active_in_hierarchy());
  EXPECT_TRUE(shown(offer()));
  EXPECT_TRUE(GameContinue::showButton);
  // The next video loads a few seconds later and the countdown goes on from where it was.
  const float was = game_continue()->countdown();
  run_seconds(3);
  // Greater than before, not merely above zero: closing a video must not start the offer's time
  // over.
  EXPECT_GT(game_continue()->countdown(), was);
}

// ---- Collect X2 ---------------------------------------------------------------------------

TEST_F(EndlessLoss, CollectX2DoublesTheRunsCoinsOnceAndRaisesTheBurst) {
  eng::run_config().ads_mode = "instant";
  open();
  quiet();
  // A balance different from the run's coins tells the two apart: 10 + 3 gives 13, and Collect X2
  // adds the run's 3 again for 16, where doubling the balance would give 26.
  MoneyScript::intCristals = 10;
  for (int i = 0; i < 3; ++i)
    copy(spawner()->CoinTemplate, clear_spot() + Vec3{2, 4, 0})->get<CristalScript>()->GetCoin();
  ASSERT_EQ(BallContact::CoinsInOneGame, 3);
  ASSERT_EQ(MoneyScript::intCristals, 13);
  burst_and_wait_for_panel();
  EXPECT_EQ(lose_panel()->find_child("Card/Earned/CoinsInOneText")->get<eng::ui::Text>()->text,
            "3");
  ASSERT_TRUE(shown(collect()));
  EXPECT_EQ(collect()->get<eng::ui::Image>()->color, eng::Color::rgba8(219, 140, 46, 255));
  click("CollectX2But");
  EXPECT_FALSE(shown(collect()));
  // The button hides with the click itself, but the coins are checked a frame later, both in
  // memory and in the saved key.
  run(1);
  EXPECT_EQ(MoneyScript::intCristals, 16);
  EXPECT_EQ(keys::load(keys::intCristals), 16);
  run_seconds(1.1);
  const auto bursts = named("CoinsParticle(Clone)");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0]->position().y, main_camera()->position().y + 15,
              1.5f);  // above the screen's middle
  EXPECT_FLOAT_EQ(bursts[0]->position().z, -5);
  run_seconds(10);
  EXPECT_FALSE(shown(collect())) << "once per run";
  EXPECT_EQ(MoneyScript::intCristals, 16);
}

TEST_F(EndlessLoss, WithNoCoinsInTheRunCollectX2NeverShows) {
  open();
  quiet();
  burst_and_wait_for_panel();
  // Checked on every frame for 12 s, so even a brief appearance of the button fails the test.
  for (int f = 0; f < 45 * 12; ++f) {
    run(1);
    ASSERT_FALSE(shown(collect()));
  }
}

}  // namespace
