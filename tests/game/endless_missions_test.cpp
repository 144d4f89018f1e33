// Endless-mode missions and in-run rewards: minutes played, the speed windows and their
// praise, a coin per 20 points, the kick-flight coin and the reward sounds' switch.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/MoneyScript.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_rewards_fixture.h"

namespace {

using eng::Vec3;

class EndlessMissions : public EndlessRewardsTest {
 public:
  /// Only the fireball rows keep coming; the balloon is armoured against what is left.
  static void open_quiet(int lang = 1) {
    open([&] { MyLangSystem::langNum = lang; });
    quiet();
    spawner()->start_routine(spawner()->FireBallSpawn());
    GameContinue::armor = true;
  }
  static eng::ui::Text* praise() { return missions()->rewardForSpeedText.get(); }
  static eng::Object* plus() { return missions()->plusCristalsText->object(); }
  /// Holds the balloon `up` units above row k (rows come one a frame while it is high).
  static void at_row(int k, float up = 0.5f) {
    ASSERT_LT(static_cast<size_t>(k), spawner()->FireBalls.size())
        << "row " << k << " not made yet";
    hold_ball({0, row_y(k) + up, 0});
  }
  /// Climbs a row a frame from the current row to row k.
  static void step_to(int k) {
    for (int j = Score::score + 1; j <= k; ++j) {
      at_row(j);
      run(1);
    }
  }
  /// Spends `seconds` inside the window that starts at row `first`, then reaches its end.
  static void climb_window(int first, double seconds) {
    at_row(first, 0.5f);
    run_seconds(seconds);
    at_row(first + 6, 0.5f);
    run(2);
  }
};

TEST_F(EndlessMissions, EveryMinuteOfPlayIsCountedAndSavedButNotTheTimeLost) {
  open_quiet();
  keys::save(keys::playedCount, 0);
  run_seconds(59.5);
  EXPECT_EQ(TasksInfinityMode::playedCount, 0);
  run_seconds(0.6);
  EXPECT_EQ(TasksInfinityMode::playedCount, 1);
  EXPECT_EQ(keys::load(keys::playedCount), 1);

  // From a stored total, and only while the run is not lost.
  open([] { keys::save(keys::playedCount, 41); });
  quiet();
  GameContinue::armor = true;
  hold_ball(clear_spot());
  run_seconds(30);
  GameContinue::armor = false;
  burst_on_saw();
  run_seconds(45);
  EXPECT_EQ(TasksInfinityMode::playedCount, 41);
  EXPECT_NEAR(missions()->play_timer(), 30, 0.2);
}

TEST_F(EndlessMissions, FastWindowsArePraisedAndEveryThirdInARowPaysACoin) {
  struct Window {
    double seconds;
    const char* praise;  // the line after the window, "" when cleared
    int speed_coins;     // coins paid for speed so far
  };
  // Every window of the streak is timed from its first row; the limit starts at 13 s and
  // follows the spacing (12.5 from 7 points, 12 from 14, 11.5 from 21, 11 from 28).
  const Window windows[] = {
      {5, "WOW! You're so fast!\nx1", 0},
      {5, "WOW! You're so fast!\nx2", 0},
      {5, "WOW! You're so fast!\nx3", 1},
      {5, "WOW! You're so fast!\nx4", 1},
      {12.5, "", 1},
      {5, "WOW! You're so fast!\nx1", 1},
  };
  open_quiet();
  MoneyScript::intCristals = 0;
  int first = 1;
  int praised = 0;
  for (const Window& w : windows) {
    SCOPED_TRACE(first);
    ASSERT_EQ(missions()->speed_window(), first);
    climb_window(first, w.seconds);
    EXPECT_EQ(praise()->text, w.praise);
    // The score's own coin comes at 20 points.
    EXPECT_EQ(MoneyScript::intCristals, w.speed_coins + Score::score / 20);
    if (*w.praise) ++praised;
    EXPECT_EQ(TasksInfinityMode::YSFCountInOneGame, praised);
    first += 7;
  }
  EXPECT_EQ(TasksInfinityMode::YSFCountTotal, praised);
  EXPECT_EQ(keys::load(keys::intCristals), MoneyScript::intCristals);
  EXPECT_EQ(BallContact::CoinsInOneGame, MoneyScript::intCristals);
  // The totals reach the store at the burst.
  burst_on_saw();
  EXPECT_EQ(keys::load(keys::YSFCountTotal), praised);
  EXPECT_EQ(keys::load(keys::YSFCountInOneGame), praised);
}

// A real climb scores its points row by row, so the score reaches 7, 14, 21 in the very
// frame the balloon reaches a window's end row and lowers the limit for the next window
// then. Each window is judged by the limit it was climbed under: 13 s, 12.5 s, 12 s.
TEST_F(EndlessMissions, EachWindowIsJudgedByItsOwnLimitWhenTheScoreLowersIt) {
  struct Window {
    double seconds;  // spent inside the window, rows 2 to 7 of it climbed a frame each
    bool praised;
  };
  const Window windows[] = {
      {12.8, true},   // limit 13, although the spacing becomes 12.5 at row 7
      {12.3, true},   // limit 12.5, although it becomes 12 at row 14
      {12.3, false},  // limit 12
  };
  open_quiet();
  // The camera's managers update in the order they were added: the score first, so that the
  // coin a point completes comes in that point's frame.
  int score_at = -1, missions_at = -1, at = 0;
  for (const auto& c : main_camera()->components()) {
    if (dynamic_cast<Score*>(c.get())) score_at = at;
    if (dynamic_cast<TasksInfinityMode*>(c.get())) missions_at = at;
    ++at;
  }
  EXPECT_LT(score_at, missions_at);
  EXPECT_GE(score_at, 0);

  int first = 1, praised = 0;
  for (const Window& w : windows) {
    SCOPED_TRACE(first);
    ASSERT_EQ(missions()->speed_window(), first);
    step_to(first);
    run_seconds(w.seconds - 6.0 / 45);
    step_to(first + 6);
    ASSERT_EQ(Score::score, first + 6) << "the end row scored in the frame it was reached";
    EXPECT_EQ(TasksInfinityMode::timeLimit, 13 - 0.5f * static_cast<float>(first + 6) / 7);
    if (w.praised) ++praised;
    EXPECT_EQ(TasksInfinityMode::YSFCountInOneGame, praised);
    EXPECT_EQ(praise()->text.empty(), !w.praised) << praise()->text;
    run(1);
    first += 7;
  }
}

TEST_F(EndlessMissions, TheClimbBetweenWindowsIsNotTimed) {
  open_quiet(0);
  // Row 7 reached fast, then a long wait before row 8.
  climb_window(1, 4);
  hold_ball({0, (row_y(7) + row_y(8)) * 0.5f, 0});
  run_seconds(30);
  climb_window(8, 5);
  EXPECT_EQ(praise()->text, "Вау!Вы так быстры!\nx2");
}

TEST_F(EndlessMissions, TheSpeedPraiseTakesOverFromTheBonusMessage) {
  open_quiet();
  contact()->bonText->text = "You got a bonus!!!";
  climb_window(1, 4);
  EXPECT_EQ(contact()->bonText->text, "");
  EXPECT_TRUE(praise()->get_component<eng::Animation>()->is_playing("rewardForSpeedanim"));
}

TEST_F(EndlessMissions, OneCoinForEveryTwentyPointsWithTheScoresPop) {
  open_quiet();
  MoneyScript::intCristals = 0;
  // Up to row 19: two fast windows on the way, no coin yet.
  step_to(19);
  ASSERT_EQ(Score::score, 19);
  ASSERT_EQ(MoneyScript::intCristals, 0);
  step_to(20);
  EXPECT_EQ(Score::score, 20);
  EXPECT_EQ(MoneyScript::intCristals, 1);
  EXPECT_EQ(BallContact::CoinsInOneGame, 1);
  EXPECT_EQ(TasksInfinityMode::cristForScore, 0);
  EXPECT_TRUE(missions()->scoreAnim->is_playing());
  EXPECT_TRUE(plus()->active_in_hierarchy());
  run_seconds(2.1);
  EXPECT_FALSE(plus()->active_in_hierarchy());
  step_to(39);
  EXPECT_EQ(MoneyScript::intCristals, 1 + 1) << "the third fast window";
  step_to(40);
  EXPECT_EQ(MoneyScript::intCristals, 3);
  EXPECT_EQ(keys::load(keys::intCristals), 3);
}

TEST_F(EndlessMissions, PointsOfAKickFlightPayACoinEvenWhenScoredBeforeTheKick) {
  struct Case {
    const char* when;
    bool kick;
  };
  for (const Case c : {Case{"kick after three points", true}, Case{"no kick", false}}) {
    SCOPED_TRACE(c.when);
    open([] { keys::save(keys::BallKickBonusCount, 1); });
    quiet();
    GameContinue::armor = true;
    MoneyScript::intCristals = 0;
    // Three points while held for the kick.
    at_row(3, 0.5f);
    run(5);
    ASSERT_EQ(Score::score, 3);
    ASSERT_EQ(MoneyScript::intCristals, 0);
    BallController::CanMove = 1;
    if (c.kick) {
      eng::Camera* cam = hub()->TouchCoordinatesCam.get();
      const Vec3 s = cam->world_to_screen_point(ball()->position());
      eng::input().push_press(0, {s.x, s.y});
      run(1);
      eng::input().push_release(0, {s.x, s.y});
      run(2);
    }
    EXPECT_EQ(MoneyScript::intCristals, c.kick ? 1 : 0);
    EXPECT_EQ(TasksInfinityMode::scoreWithKick, c.kick ? 0 : 3);
    if (c.kick) {
      EXPECT_TRUE(plus()->get<eng::Animation>()->is_playing("plusCristalanim"));
    }
  }
}

TEST_F(EndlessMissions, TheRewardSoundsAreOnOrOffNotProportional) {
  struct Case {
    float saved;
    float volume;
  };
  for (const Case c : {Case{0.05f, 0}, Case{0.1f, 0}, Case{0.11f, 1}, Case{0.5f, 1}}) {
    SCOPED_TRACE(c.saved);
    open([&] { keys::save(keys::soundsVolume, c.saved); });
    EXPECT_FLOAT_EQ(main_camera()->get<eng::AudioSource>()->volume, c.volume);
  }
}

}  // namespace
