// Endless-mode flight through the running scene: the balloon's motion and rescues, the
// steering hub's two control schemes and its wind, the blades, and the two cameras.
#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "game/endless/BallDragScript.h"
#include "game/endless/CameraMove.h"
#include "game/endless/PropellerCtrl.h"
#include "game/endless/WindFlowManager.h"
#include "game/menu/SettingsScript.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_fixture.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// ---------------------------------------------------------------------------------------
// Balloon motion

class EndlessBalloon : public EndlessSceneTest {};

TEST_F(EndlessBalloon, ClimbsSteadilyByItselfAndTheRowsKeepComing) {
  open();
  const size_t rows_at_start = spawner()->FireBalls.size();
  run_seconds(5);
  const float y5 = ball()->position().y;
  run_seconds(20);
  const float y25 = ball()->position().y;
  // Once the climb is under way it runs at the vertical cap, no faster.
  EXPECT_NEAR((y25 - y5) / 20.0f, motion()->YLimit, 0.25f);
  EXPECT_LE(body()->velocity().y, motion()->VelocityYLimit + 0.5f);
  EXPECT_GT(spawner()->FireBalls.size(), rows_at_start);
  int above = 0;
  for (const eng::ObjectRef& r : spawner()->FireBalls)
    if (r && r->position().y > y25) ++above;
  EXPECT_EQ(above, 7) << "seven listed rows always stand above the last one reached";
  EXPECT_NEAR(ball()->position().x, 0, 0.01f);
}

TEST_F(EndlessBalloon, RescuePushesActEveryFrameTheConditionHolds) {
  struct Case {
    const char* what;
    Vec3 at;
    Vec2 velocity;  // right after the frame in which the balloon stood there
  };
  const Case cases[] = {
      {"just below the bottom limit", {0, -15.01f, 0}, {0, 100}},
      {"below the bottom", {2, -40, 0}, {0, 100}},
      {"beyond the right edge", {10.4f, 0, 0}, {-7, 0}},
      {"beyond the left edge", {-10.4f, 0, 0}, {7, 0}},
      // Both act; the side push, coming second, sets the speed to zero again first.
      {"low and beyond the right edge", {10.4f, -20, 0}, {-7, 0}},
  };
  for (const Case& c : cases) {
    open();
    // The walls stand at the column's edges; take them away to place the balloon there.
    eng::engine().find("Walls")->set_active(false);
    place_ball(c.at);
    run(1);
    const Vec3 v = body()->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3f) << c.what;
    EXPECT_NEAR(v.y, c.velocity.y, 1e-3f) << c.what;
    // Pushed again each frame until back inside; then the caps hold the speed again.
    for (int f = 0; f < 30 && (ball()->position().y <= -15 || std::fabs(ball()->position().x) > 10);
         ++f)
      run(1);
    run(1);
    EXPECT_LE(std::fabs(ball()->position().x), 10) << c.what;
    EXPECT_GT(ball()->position().y, -15) << c.what;
    EXPECT_LE(std::fabs(body()->velocity().x), motion()->VelocityXLimit + 0.2f) << c.what;
  }
}

TEST_F(EndlessBalloon, NoRescueJustInsideTheLimits) {
  const Vec3 spots[] = {{0, -14.9f, 0}, {9.99f, 0, 0}, {-9.99f, 0, 0}};
  for (const Vec3& at : spots) {
    open();
    eng::engine().find("Walls")->set_active(false);
    place_ball(at);
    run(1);
    EXPECT_LT(body()->velocity().length(), 1.0f) << at.x << "," << at.y;
  }
}

TEST_F(EndlessBalloon, FallingTooFarBehindTheTopRowPushesItUp) {
  for (float gap : {210.5f, 209.5f}) {
    open();
    // A row far above stands for a climb the balloon has fallen behind.
    eng::Object* high = eng::engine().create_object("FarRow");
    high->set_position({0, -10 + gap, 0});
    spawner()->FireBalls.push_back(high);
    place_ball({0, -10, 0});
    run(1);
    if (gap >= 210)
      EXPECT_NEAR(body()->velocity().y, 100, 1e-3f);
    else
      EXPECT_LT(body()->velocity().y, 1.0f);
    EXPECT_NEAR(motion()->distance_to_top_row(), gap, 0.01f);
  }
}

TEST_F(EndlessBalloon, CapsReturnTowardBaseAtTheirOwnRates) {
  open();
  BallController* bc = motion();
  bc->VelocityYLimit = 9;
  bc->VelocityXLimit = 20;
  bc->triggerExit = true;
  run(45);
  EXPECT_NEAR(bc->VelocityYLimit, 9 - 1.1f, 0.03f);
  EXPECT_NEAR(bc->VelocityXLimit, 20 - 1.5f, 0.04f);
  EXPECT_TRUE(bc->triggerExit);
  run_seconds(3.2);
  EXPECT_FLOAT_EQ(bc->VelocityYLimit, bc->YLimit);
  // The hub ends the return on the vertical cap alone.
  EXPECT_FALSE(bc->triggerExit);
  EXPECT_NEAR(bc->VelocityXLimit, 20 - 1.5f * (4.5f / 1.1f), 0.1f);
  run_seconds(2);
  EXPECT_GT(bc->VelocityXLimit, bc->XLimit + 5);
}

TEST_F(EndlessBalloon, AKickEndedByATouchLeavesTheSidewaysCapHigh) {
  open();
  BallController* bc = motion();
  tool()->set_position(ball()->position() + Vec3{0, -15, 0});  // out of reach of the balloon
  bc->VelocityYLimit = 20;                                     // as a kick leaves them
  bc->VelocityXLimit = 20;
  BallDragScript::wasKicked = true;
  press({540, 300});
  run(1);
  EXPECT_FALSE(BallDragScript::wasKicked);
  EXPECT_FLOAT_EQ(bc->VelocityYLimit, bc->YLimit) << "the touch cuts the vertical cap at once";
  EXPECT_TRUE(tool()->child(0)->active_self()) << "and the same press blows";
  release({540, 300});
  run_seconds(3);
  EXPECT_FALSE(bc->triggerExit);
  EXPECT_EQ(bc->VelocityXLimit, 20);
}

TEST_F(EndlessBalloon, ACapBelowItsBaseIsNotRaisedByTheReturn) {
  open();
  BallController* bc = motion();
  bc->VelocityYLimit = 3;
  bc->triggerExit = true;
  run(3);
  EXPECT_FALSE(bc->triggerExit);
  EXPECT_LE(bc->VelocityYLimit, 3 + 1.1f / 45 + 1e-4f);
}

TEST_F(EndlessBalloon, DepthSpeedIsGoneAfterAFrame) {
  open();
  body()->set_velocity({1, 2, 5});
  run(1);
  EXPECT_EQ(body()->velocity().z, 0);
  EXPECT_EQ(ball()->position().z, 0);
}

// ---------------------------------------------------------------------------------------
// The wind

class EndlessWind : public EndlessSceneTest {};

// Tool 2 (the hoover) pulls; the others push.
TEST_F(EndlessWind, EachToolPushesTheBalloonAwayOrPullsItIn) {
  struct Case {
    int tool;
    const char* name;
    float sign;  // of the sideways speed, with the tool to the balloon's right
  };
  const Case cases[] = {{0, "Fan", -1},
                        {1, "HairDryer", -1},
                        {2, "Hoover", 1},
                        {3, "Blower", -1},
                        {4, "HeatGun", -1}};
  for (const Case& c : cases) {
    open([&] { InstrumentManager::instrumentNum = c.tool; });
    ASSERT_EQ(tool()->name, c.name);
    const Vec3 b = ball()->position();
    tool()->set_position({b.x + 4, b.y, 0});
    run(1);
    press({540, 300});
    run(20);
    EXPECT_EQ(motion()->UpMoveSpeed, 0) << c.name << ": no lift of its own in the wind";
    EXPECT_EQ(motion()->VelocityYLimit, motion()->InWindVelocityYLimit) << c.name;
    EXPECT_GT(body()->velocity().x * c.sign, 0.8f) << c.name;
    EXPECT_TRUE(tool()->child(0)->active_self()) << c.name;
    EXPECT_TRUE(tool()->child(2)->active_self()) << c.name;
    release({540, 300});
    run(1);
    EXPECT_EQ(motion()->UpMoveSpeed, motion()->moveSpeedtmp) << c.name;
    EXPECT_TRUE(motion()->triggerExit) << c.name;
    EXPECT_FALSE(tool()->child(0)->active_self()) << c.name;
    EXPECT_FALSE(tool()->child(2)->active_self()) << c.name;
  }
}

TEST_F(EndlessWind, PushGrowsWithDistanceFromTheZoneOrigin) {
  // A pusher's zone origin is the far end of its reach: the closer the balloon to the
  // nozzle, the harder the push.
  float speeds[2] = {};
  const float gaps[2] = {2.0f, 5.0f};
  for (int i = 0; i < 2; ++i) {
    open();
    eng::engine().find("Walls")->set_active(false);
    const Vec3 b = ball()->position();
    tool()->set_position({b.x + gaps[i], b.y, 0});
    run(1);
    press({540, 300});
    run(4);
    speeds[i] = -body()->velocity().x;
  }
  EXPECT_GT(speeds[0], speeds[1] * 1.5f);
  EXPECT_GT(speeds[1], 0.1f);
}

TEST_F(EndlessWind, LiftComesBackOnReleaseEvenOutsideTheWind) {
  open();
  tool()->set_position(ball()->position() + Vec3{0, -15, 0});  // out of reach
  run(1);
  press({540, 300});
  run(5);
  EXPECT_EQ(motion()->UpMoveSpeed, motion()->moveSpeedtmp) << "never in the wind";
  motion()->UpMoveSpeed = 0;  // as if it had been
  release({540, 300});
  run(1);
  EXPECT_EQ(motion()->UpMoveSpeed, motion()->moveSpeedtmp);
  EXPECT_TRUE(motion()->triggerExit || motion()->VelocityYLimit <= motion()->YLimit);
}

TEST_F(EndlessWind, ASixRowClimbInThirteenSecondsNeedsTheWindFromBelow) {
  const float six_rows = 6 * 13.0f;
  open();
  const float y0 = ball()->position().y;
  run_seconds(13);
  EXPECT_LT(ball()->position().y - y0, six_rows * 0.85f) << "the free climb never makes it";

  open();
  eng::engine().find("Walls")->set_active(false);
  const float y1 = ball()->position().y;
  press({540, 300});
  for (int f = 0; f < 13 * 45; ++f) {
    // A player who keeps the tool just under the balloon.
    tool()->set_position(ball()->position() + Vec3{0, -2.2f, 0});
    run(1);
  }
  EXPECT_GT(ball()->position().y - y1, six_rows);
}

// ---------------------------------------------------------------------------------------
// Steering

class EndlessSteering : public EndlessSceneTest {};

// The tool rides with its container at the camera's height, so its movement under the
// finger is its local position's.
Vec3 tool_local() { return EndlessSceneTest::tool()->local_position(); }

TEST_F(EndlessSteering, RelativeSchemeMovesTheToolByTheFingersMovementTimesSensitivity) {
  struct Case {
    int width, height;
    float ratio;
    Vec2 move;      // pixels
    Vec2 expected;  // world units
  };
  const Case cases[] = {
      // 100 × 12 × 1.85 ÷ 1080
      {1080, 1920, 1.85f, {100, 0}, {2.0556f, 0}},
      {1080, 1920, 1.85f, {0, -100}, {0, -2.0556f}},
      {1080, 1920, 1.0f, {1080, 0}, {12, 0}},
      {720, 1280, 1.85f, {-60, 90}, {-1.85f, 2.775f}},
      {1080, 2160, 2.5f, {40, 40}, {1.1111f, 1.1111f}},
  };
  for (const Case& c : cases) {
    open([&] { SettingsScript::sensitivityRatio = c.ratio; }, c.width, c.height);
    ASSERT_EQ(SettingsScript::controlSetNum, 1) << "relative when never chosen";
    const Vec3 before = tool_local();
    const Vec2 start = Vec2{c.width * 0.5f, c.height * 0.4f} - c.move * 0.5f;
    press(start);
    run(1);
    EXPECT_NEAR(tool_local().x, before.x, 1e-5f) << "a press alone does not move it";
    // In several steps, as a finger moves.
    for (int k = 1; k <= 4; ++k) {
      drag(start + c.move * (k / 4.0f));
      run(1);
    }
    release(start + c.move);
    run(1);
    const Vec3 moved = tool_local() - before;
    EXPECT_NEAR(moved.x, c.expected.x, 2e-3f) << c.width << " " << c.ratio;
    EXPECT_NEAR(moved.y, c.expected.y, 2e-3f) << c.width << " " << c.ratio;
  }
}

TEST_F(EndlessSteering, RelativeSchemeContinuesFromWhereTheToolIs) {
  open();
  const Vec3 before = tool_local();
  press({300, 400});
  drag({400, 400});
  run(1);
  release({400, 400});
  run(1);
  press({900, 1500});  // elsewhere: no jump
  run(1);
  const Vec3 after_press = tool_local();
  drag({1000, 1500});
  run(1);
  release({1000, 1500});
  run(1);
  EXPECT_NEAR(after_press.x - before.x, 2.0556f, 2e-3f);
  EXPECT_NEAR(tool_local().x - before.x, 2 * 2.0556f, 2e-3f);
}

TEST_F(EndlessSteering, AttachedSchemePutsTheTool2Point1UnitsAboveTheFinger) {
  struct Case {
    Vec2 finger;  // pixels
    Vec2 offset;  // expected tool position relative to the camera
  };
  // 20.371412 units across the 1080 pixels, 36.216 units up the 1920.
  const float across = 20.371412f, up = 20.371412f * 1920 / 1080;
  const Case cases[] = {
      {{540, 960}, {0, 2.1f}},
      {{1080, 960}, {across / 2, 2.1f}},
      {{0, 0}, {-across / 2, -up / 2 + 2.1f}},
      {{270, 1440}, {-across / 4, up / 4 + 2.1f}},
  };
  for (const Case& c : cases) {
    open([] { keys::save(keys::controlSetNum, 0); });
    ASSERT_EQ(SettingsScript::controlSetNum, 0);
    press(c.finger);
    run(1);
    const Vec3 cam = main_camera()->position();
    // The camera has moved during the frame after the press; the tool rides with it.
    EXPECT_NEAR(tool()->position().x - cam.x, c.offset.x, 0.02f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(tool()->position().y - cam.y, c.offset.y, 0.05f) << c.finger.x << "," << c.finger.y;
    EXPECT_EQ(tool()->position().z, 0);
    drag(c.finger + Vec2{54, 0});
    run(1);
    EXPECT_NEAR(tool()->position().x - main_camera()->position().x, c.offset.x + across / 20,
                0.02f);
  }
}

TEST_F(EndlessSteering, HubSwitchesOnTheChosenBalloonAndToolOnly) {
  struct Case {
    int ball, tool;
    const char* ball_name;
    const char* tool_name;
  };
  const Case cases[] = {
      {0, 0, "Ball", "Fan"},
      {4, 1, "BallonEggplant", "HairDryer"},
      {16, 3, "BallonBigben", "Blower"},
      {21, 4, "Balloon_PlanetGreen", "HeatGun"},
      {30, 9, "Ball", "Fan"},  // beyond the scene's kinds: the first kind flies
  };
  for (const Case& c : cases) {
    open([&] {
      BallonsManager::ballNum = c.ball;
      InstrumentManager::instrumentNum = c.tool;
    });
    ASSERT_EQ(hub()->balls.size(), 22u);
    ASSERT_EQ(hub()->instruments.size(), 5u);
    EXPECT_EQ(ball()->name, c.ball_name);
    EXPECT_EQ(tool()->name, c.tool_name);
    EXPECT_EQ(eng::engine().find_all_with_tag("Player").size(), 1u);
    int tools_on = 0;
    for (const eng::ObjectRef& t : hub()->instruments) tools_on += t->active_self() ? 1 : 0;
    EXPECT_EQ(tools_on, 1);
    EXPECT_EQ(ball()->parent(), nullptr) << "the balloon flies on its own";
  }
}

TEST_F(EndlessSteering, ToolAimsAtTheBalloonAndTheHairDryerTipsUp) {
  for (int kind : {0, 1}) {
    open([&] { InstrumentManager::instrumentNum = kind; });
    BallController::CanMove = 0;  // balloon and camera at rest, so nothing moves after the aim
    run_seconds(6);
    tool()->set_position(ball()->position() + Vec3{-4, -3, 0});
    run(1);
    const Vec3 to_ball = (ball()->position() - tool()->position()).normalized();
    const Vec3 f = tool()->forward();
    const float angle = std::acos(std::fmin(1.0f, f.dot(to_ball))) * eng::kRad2Deg;
    const float lift = std::asin(f.y) * eng::kRad2Deg - std::asin(to_ball.y) * eng::kRad2Deg;
    if (kind == 1) {
      EXPECT_NEAR(angle, 6, 0.3f);
      EXPECT_NEAR(lift, 6, 0.3f) << "tipped upward, not sideways";
    } else {
      EXPECT_NEAR(angle, 0, 0.3f);
    }
  }
}

TEST_F(EndlessSteering, BladesSpinOnlyWhileTheWindBlows) {
  open();  // the fan
  PropellerCtrl* blades = tool()->get<PropellerCtrl>();
  ASSERT_NE(blades, nullptr);
  eng::Object* part = blades->prop.get();
  const eng::Quat rest = part->local_rotation();
  run(10);
  EXPECT_EQ(part->local_rotation(), rest);
  press({540, 300});
  run(1);
  EXPECT_EQ(blades->rotSpeed, -360);
  const eng::Quat a = part->local_rotation();
  run(9);  // 0.2 s: a fifth of a turn
  EXPECT_NEAR(eng::angle_between(a, part->local_rotation()), 72, 0.5f);
  release({540, 300});
  run(1);
  EXPECT_EQ(blades->rotSpeed, 0);
  const eng::Quat stopped = part->local_rotation();
  run(5);
  EXPECT_EQ(part->local_rotation(), stopped);
}

TEST_F(EndlessSteering, PendingKickBlocksTheWindButNotTheDrag) {
  open();
  BallDragScript::canKick = true;
  const Vec3 before = tool_local();
  press({540, 400});
  drag({640, 400});
  run(1);
  EXPECT_FALSE(tool()->child(0)->active_self());
  EXPECT_EQ(tool()->get<PropellerCtrl>()->rotSpeed, 0);
  EXPECT_NEAR(tool_local().x - before.x, 2.0556f, 2e-3f);
  release({640, 400});
  run(1);
}

// ---------------------------------------------------------------------------------------
// Cameras

class EndlessCamera : public EndlessSceneTest {};

TEST_F(EndlessCamera, SizesFollowTheScreenAspect) {
  struct Case {
    int w, h;
    float touch_half_height, fov;
    bool phone;  // the perspective view matches the column only near phone aspects
  };
  const Case cases[] = {
      {1080, 2160, 20.371412f, 45.019696f, true},  // twice as tall as wide
      {1080, 1920, 18.107922f, 40.017508f, true}, {720, 1280, 18.107922f, 40.017508f, true},
      {1440, 3120, 22.069029f, 48.771337f, true}, {1000, 1000, 10.185706f, 22.509848f, false},
  };
  for (const Case& c : cases) {
    open([] {}, c.w, c.h);
    eng::Camera* touch = hub()->TouchCoordinatesCam.get();
    ASSERT_NE(touch, nullptr);
    EXPECT_NEAR(touch->orthographic_size, c.touch_half_height, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(eng::Camera::main()->field_of_view, c.fov, 1e-4f) << c.w << "x" << c.h;
    // Both cameras show the column across the screen width.
    const float left = touch->screen_to_world_point({0, 0, 0}).x;
    const float right = touch->screen_to_world_point({static_cast<float>(c.w), 0, 0}).x;
    EXPECT_NEAR(right - left, 20.371412f, 1e-3f);
    const eng::Camera* cam = eng::Camera::main();
    const float half_width = cam->half_height_at(-cam->object()->position().z) * c.w / c.h;
    if (c.phone) {
      EXPECT_NEAR(half_width, 10.19f, 0.15f) << "the main camera frames the column";
    }
  }
}

TEST_F(EndlessCamera, FollowsTheBalloonHeightAtItsRate) {
  open();
  BallController::CanMove = 0;  // hold the balloon still
  run(1);
  const float ball_y = ball()->position().y;
  const Vec3 before = main_camera()->position();
  run(1);
  const float t = main_camera()->get<CameraMove>()->moveSpeedInfinity / 45;  // rate × frame time
  const float target = ball_y + 3.6f;
  EXPECT_NEAR(main_camera()->position().y, before.y + (target - before.y) * t, 2e-4f);
  EXPECT_EQ(main_camera()->position().x, before.x);
  EXPECT_EQ(main_camera()->position().z, before.z);
  run_seconds(5);
  EXPECT_NEAR(main_camera()->position().y, target, 1e-3f);
  // The tools' container is kept at the camera's height.
  EXPECT_NEAR(eng::engine().find("InstrumentsParent")->position().y, main_camera()->position().y,
              1e-4f);
  EXPECT_EQ(ball()->position().y, ball_y);
}

}  // namespace
