// The kick control: a run held for the slingshot while kick bonuses are owned, the pull and
// its trail, the impulse, the spent bonus and the kick flight, through real presses on the
// balloon in the endless scene.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "game/endless/BonusesScripts.h"
#include "game/lang/MyLangSystem.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_rewards_fixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Records the balloon's velocity at every physics step: the first step after a release sees
// the kick's impulse before anything else acts on it.
class StepProbe : public eng::Behaviour<StepProbe> {
 public:
  struct Sample {
    uint64_t frame;
    Vec3 velocity;
  };
  std::vector<Sample> samples;
  void fixed_update(float) override {
    if (auto* rb = get_component<eng::Rigidbody>())
      samples.push_back({eng::engine().time.frame_count, rb->velocity()});
  }
  Vec3 at_frame(uint64_t f) const {
    for (const Sample& s : samples)
      if (s.frame == f) return s.velocity;
    return {-999, -999, 0};
  }
};

class EndlessKick : public EndlessRewardsTest {
 public:
  static void open_with_kicks(int kicks, int lang = 1) {
    open([&] {
      MyLangSystem::langNum = lang;
      keys::save(keys::BallKickBonusCount, kicks);
    });
    quiet();
  }
  static eng::Camera* touch_camera() { return hub()->TouchCoordinatesCam.get(); }
  /// The balloon's centre on screen (pixels, bottom-left origin).
  static Vec2 ball_on_screen() {
    const Vec3 s = touch_camera()->world_to_screen_point(ball()->position());
    return {s.x, s.y};
  }
  static float pixels_per_unit() {
    const Vec3 a = touch_camera()->world_to_screen_point({0, 0, 0});
    const Vec3 b = touch_camera()->world_to_screen_point({1, 0, 0});
    return b.x - a.x;
  }
  /// Presses the balloon, pulls by `pull` world units in `steps` moves, releases; returns
  /// the frame of the release.
  static uint64_t kick_with(Vec2 pull, int steps = 6) {
    const Vec2 from = ball_on_screen();
    eng::input().push_press(0, from);
    run(1);
    const Vec2 to = from + pull * pixels_per_unit();
    for (int i = 1; i <= steps; ++i) {
      eng::input().push_drag(0, from + (to - from) * (static_cast<float>(i) / steps));
      run(1);
    }
    eng::input().push_release(0, to);
    run(1);
    return eng::engine().time.frame_count;
  }
  static eng::Object* tutor() { return kick()->kickTutor.get(); }
  static eng::Object* trail() { return eng::engine().find("DragPoints"); }
  static eng::ui::Text* message() { return kick()->dontTouchText.get(); }
};

TEST_F(EndlessKick, WithAKickBonusTheRunStartsHeldWithThePromptAndTheCount) {
  struct Case {
    int lang;
    const char* text;
  };
  for (const Case c :
       {Case{1, "you have kickbonuses: 2"}, Case{0, "у вас осталось kickbonus'ов: 2"}}) {
    SCOPED_TRACE(c.lang);
    open_with_kicks(2, c.lang);
    EXPECT_TRUE(BallDragScript::canKick);
    EXPECT_TRUE(body()->is_kinematic());
    ASSERT_NE(tutor(), nullptr);
    EXPECT_TRUE(tutor()->active_in_hierarchy());
    EXPECT_EQ(tutor()->position(), (Vec3{0, -3.55f, -5}));
    EXPECT_EQ(trail(), nullptr);
    ASSERT_TRUE(message()->object()->active_in_hierarchy());
    EXPECT_EQ(message()->text, c.text);
    const Vec3 at = ball()->position();
    run_seconds(2);
    EXPECT_EQ(ball()->position(), at) << "held still";
    // A press on the run screen away from the balloon does not blow.
    eng::input().push_press(0, {200, 300});
    run(3);
    EXPECT_FALSE(hub()->instrum->child(0)->active_self());
    eng::input().push_release(0, {200, 300});
    run(1);
  }
}

TEST_F(EndlessKick, TheImpulseIsThePullTimesItsLengthUpToSixAndAHalf) {
  struct Case {
    Vec2 pull;  // world units, finger movement
    Vec2 impulse;
  };
  const Case cases[] = {
      {{0, -4}, {0, 16}},                            // straight down by 4: up by 16
      {{0, -10}, {0, 65}},                           // beyond 6.5 the length counts as 6.5
      {{0, -6.5f}, {0, 42.25f}}, {{3, 0}, {-9, 0}},  // sideways: flies the other way
      {{0, 0}, {0, 0}},                              // a release without movement: no impulse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pull " << c.pull.x << ", " << c.pull.y);
    open_with_kicks(1);
    auto* probe = ball()->add<StepProbe>();
    const uint64_t released = kick_with(c.pull);
    const Vec3 v = probe->at_frame(released);
    EXPECT_NEAR(v.x, c.impulse.x, 0.05f);
    EXPECT_NEAR(v.y, c.impulse.y, 0.05f);
    EXPECT_FALSE(body()->is_kinematic());
    // Raised to 20 for the kick; their slow return has just begun.
    EXPECT_NEAR(motion()->VelocityYLimit, 20, 0.05f);
    EXPECT_NEAR(motion()->VelocityXLimit, 20, 0.05f);
  }
}

TEST_F(EndlessKick, TheKickSpendsOneBonusSavedAtOnceAndTheNextRunStartsFree) {
  open_with_kicks(1);
  kick_with({0, -4});
  EXPECT_EQ(BonusesScripts::BallKickBonusCount, 0);
  EXPECT_EQ(keys::load(keys::BallKickBonusCount), 0);
  EXPECT_FALSE(BallDragScript::canKick);
  EXPECT_TRUE(BallDragScript::wasKicked);
  EXPECT_EQ(trail(), nullptr);
  EXPECT_EQ(message()->text, "don't touch for earn!");
  run_seconds(1);
  EXPECT_GT(ball()->position().y, 3) << "flew up";

  // At most one kick a run: pressing again does nothing.
  const int before = keys::load(keys::BallKickBonusCount);
  kick_with({0, -4});
  EXPECT_EQ(keys::load(keys::BallKickBonusCount), before);

  eng::engine().scenes.reload();
  run(2);
  EXPECT_FALSE(BallDragScript::canKick);
  EXPECT_FALSE(BallDragScript::wasKicked);
  EXPECT_FALSE(body()->is_kinematic());
  EXPECT_FALSE(tutor()->active_in_hierarchy());
  EXPECT_FALSE(message()->object()->active_in_hierarchy());
}

TEST_F(EndlessKick, ThePressPointIsFiftyPixelsAboveTheFingerAndTheTrailSpreadsBetween) {
  open_with_kicks(1);
  const Vec2 from = ball_on_screen();
  eng::input().push_press(0, from);
  run(1);
  ASSERT_NE(trail(), nullptr);
  EXPECT_FALSE(tutor()->active_in_hierarchy());
  const Vec3 expected = touch_camera()->screen_to_world_point({from.x, from.y + 50, 0});
  EXPECT_NEAR(kick()->pull_start().x, expected.x, 1e-3f);
  EXPECT_NEAR(kick()->pull_start().y, expected.y, 1e-3f);
  EXPECT_FLOAT_EQ(kick()->pull_start().z, -5);
  EXPECT_NEAR(expected.y - ball()->position().y, 50 / pixels_per_unit(), 1e-3f);

  // Many moves to one place: the inner points settle evenly between the ends.
  const Vec2 to = from + Vec2{-1.5f, -5} * pixels_per_unit();
  for (int i = 0; i < 40; ++i) {
    eng::input().push_drag(0, to + Vec2{i % 2 == 0 ? 0.5f : -0.5f, 0});
    run(1);
  }
  std::vector<Vec3> pts;
  for (int k = 0; k < 7; ++k) pts.push_back(trail()->child(k)->position());
  EXPECT_FLOAT_EQ(pts[0].z, -5);
  EXPECT_FLOAT_EQ(pts[6].z, -5);
  for (int k = 1; k < 6; ++k) {
    const Vec3 even = pts[0] + (pts[6] - pts[0]) * (static_cast<float>(k) / 6);
    EXPECT_NEAR(pts[static_cast<size_t>(k)].x, even.x, 0.05f) << k;
    EXPECT_NEAR(pts[static_cast<size_t>(k)].y, even.y, 0.05f) << k;
    EXPECT_FLOAT_EQ(pts[static_cast<size_t>(k)].z, 0) << k;
  }
  eng::input().push_release(0, to);
  run(1);
  EXPECT_EQ(trail(), nullptr);
}

TEST_F(EndlessKick, TheMessageHidesOnceTheFlightSlowsAfterASecondAndAHalf) {
  struct Case {
    double slowed_at;  // seconds after the release the balloon is stopped, or 0: never
    double hidden_at;  // seconds after the release the message goes, or 0: still there at 3 s
  };
  // The free climb (4.5 a second) is faster than 3.85: only a slowed flight loses it.
  for (const Case c : {Case{0.5, 1.5}, Case{1.8, 1.8}, Case{0, 0}}) {
    SCOPED_TRACE(c.slowed_at);
    open_with_kicks(1);
    kick_with({0, -3});
    const Vec3 stop_at = ball()->position() + Vec3{0, 2, 0};
    int hidden = 0;
    for (int f = 1; f <= 3 * 45 && !hidden; ++f) {
      // Stopped: as when the balloon meets something on its way up.
      if (c.slowed_at > 0 && f >= c.slowed_at * 45) hold_ball(stop_at);
      run(1);
      if (!message()->object()->active_in_hierarchy()) hidden = f;
    }
    EXPECT_NEAR(hidden / 45.0, c.hidden_at, 0.05);
    EXPECT_TRUE(BallDragScript::wasKicked) << "the flight goes on until a press";
  }
}

TEST_F(EndlessKick, APressOnTheRunScreenEndsTheFlightAndItsMessage) {
  open_with_kicks(1);
  kick_with({0, -6});
  run_seconds(0.5);
  ASSERT_TRUE(message()->object()->active_in_hierarchy());
  eng::input().push_press(0, {300, 300});
  run(1);
  EXPECT_FALSE(BallDragScript::wasKicked);
  EXPECT_FALSE(message()->object()->active_in_hierarchy());
  EXPECT_FLOAT_EQ(motion()->VelocityYLimit, motion()->YLimit);
  EXPECT_TRUE(hub()->instrum->child(0)->active_self()) << "the wind comes on with the same press";
  eng::input().push_release(0, {300, 300});
  run(1);
}

TEST_F(EndlessKick, AHazardCanBurstTheHeldBalloonAndTheMessageGoesWithIt) {
  open_with_kicks(1);
  ASSERT_TRUE(message()->object()->active_in_hierarchy());
  copy(spawner()->SawTemplate, ball()->position());
  for (int i = 0; i < 10 && !burst(); ++i) run(1);
  ASSERT_TRUE(burst());
  EXPECT_FALSE(message()->object()->active_in_hierarchy());
  EXPECT_EQ(keys::load(keys::BallKickBonusCount), 1) << "not spent";
}

TEST_F(EndlessKick, WithoutKickBonusesTheBalloonIsFreeAndPressesOnItDoNothing) {
  // Left armed by a run that burst while held, before the saved bonuses were wiped.
  open([] {
    BallDragScript::canKick = true;
    keys::save(keys::BallKickBonusCount, 0);
  });
  quiet();
  EXPECT_FALSE(BallDragScript::canKick);
  EXPECT_FALSE(body()->is_kinematic());
  EXPECT_FALSE(tutor()->active_in_hierarchy());
  EXPECT_FALSE(message()->object()->active_in_hierarchy());
  kick_with({0, -4});
  EXPECT_EQ(trail(), nullptr);
  EXPECT_FALSE(BallDragScript::wasKicked);
  EXPECT_EQ(keys::load(keys::BallKickBonusCount), 0);
  // The wind works.
  eng::input().push_press(0, {200, 300});
  run(1);
  EXPECT_TRUE(hub()->instrum->child(0)->active_self());
}

}  // namespace
