// Level flight: the balloon held until the start and then lifted, pushed by placed winds
// and wind traps; stars, checkpoints and the finish counted once each; bursts; and the
// camera following within the level's bounds. A lab level of our own (a straight climb past
// two stars and three checkpoints to the finish) keeps the cases exact.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/levels/CheckpointScript.h"
#include "tests/game/levels_fixture.h"

namespace fs = std::filesystem;

namespace {

// The balloon climbs along x = 0 and meets the stars at 3 and 6, the checkpoints at 9, 13 and 17
// and the finish at 32. The fireball at x = 6 and the trap at x = -5 stand off that line and
// matter when a test puts the balloon there. Walls close all four sides, with the inner faces of
// the side walls at x = -8 and 8.
const char* kLab = R"({
  "version": 1,
  "bounds": {"left": -2, "right": 2, "down": 4, "up": 30},
  "start": [0, 0],
  "checkpoints": ["C1", "C2", "C3"],
  "objects": [
    {"type": "WallBox", "x": 0, "y": -1.5, "width": 18, "height": 1},
    {"type": "WallBox", "x": -8.5, "y": 18, "width": 1, "height": 40},
    {"type": "WallBox", "x": 8.5, "y": 18, "width": 1, "height": 40},
    {"type": "WallBox", "x": 0, "y": 38.5, "width": 18, "height": 1},
    {"type": "Star", "x": 0, "y": 3},
    {"type": "Star", "x": 0, "y": 6},
    {"type": "Checkpoint", "name": "C1", "x": 0, "y": 9, "width": 8},
    {"type": "Checkpoint", "name": "C2", "x": 0, "y": 13, "width": 8},
    {"type": "Checkpoint", "name": "C3", "x": 0, "y": 17, "width": 8},
    {"type": "FireBall", "x": 6, "y": 20},
    {"type": "WindTrap", "x": -5, "y": 10, "width": 3, "height": 4, "windForce": 30},
    {"type": "Finish", "x": 0, "y": 32, "width": 14, "height": 3}
  ]
})";

// Writes the lab level to a folder of its own before each test and removes the folder afterwards.
class LevelFlight : public LevelsTest {
 public:
  void SetUp() override {
    LevelsTest::SetUp();
    dir_ = fs::temp_directory_path() / ("updraft-lab-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "levels.json") << R"({"version": 1, "levels": ["lab.json"]})";
    std::ofstream(dir_ / "lab.json") << kLab;
    // open() resets the app again after this, so the override has to outlast a reset; the base
    // TearDown clears it separately.
    game::levels::set_levels_dir_override(dir_.string());
  }
  void TearDown() override {
    // The base goes first, so that the override is gone and the app reset before the files are
    // removed.
    LevelsTest::TearDown();
    fs::remove_all(dir_);
  }
  // The lab is the one level in its list, so its number is 0.
  static void open_lab() { open(0); }
  static int checkpoints_checked() {
    int n = 0;
    for (const eng::ObjectRef& r : bounds()->Checkpoints) n += r->get<CheckpointScript>()->Checked;
    return n;
  }
  /// Flies until the balloon is at least at height y (at most 20 s).
  static void climb_to(float y) {
    // 900 frames at 45 a second are 20 s. Running out of them does not fail here; the caller's own
    // checks have to show it.
    for (int i = 0; i < 900 && ball()->position().y < y; ++i) run(1);
  }

 private:
  fs::path dir_;
};

TEST_F(LevelFlight, HeldUntilTheStartThenItClimbsStraightPastEverythingToTheFinish) {
  open_lab();
  EXPECT_EQ(LMBallController::CanMove, 0);
  // Checkpoints are numbered from 0 in list order, so -1 means none passed, and C3, the third,
  // gives 2.
  EXPECT_EQ(LMBallContact::lastCheckPointNum, -1);
  EXPECT_EQ(stars_now(), 0);
  run_seconds(3);
  // Compared exactly: a held balloon must not drift at all in 3 s.
  EXPECT_EQ(ball()->position(), (eng::Vec3{0, 0, 0}));
  go();
  run_seconds(2);
  // At 4.5 a second, 2 s give at most 9; asking for 5 leaves room for gathering speed.
  EXPECT_GT(ball()->position().y, 5);
  EXPECT_NEAR(ball()->get<eng::Rigidbody>()->velocity().y, 4.5f, 0.05f) << "its cap";
  // Height 19 is past the last checkpoint at 17 but well short of the finish, and the climb
  // between takes under half a second, so the text is still up.
  climb_to(19);
  EXPECT_EQ(stars_now(), 2);
  EXPECT_EQ(LMBallContact::lastCheckPointNum, 2) << "three passed";
  EXPECT_EQ(checkpoints_checked(), 3);
  EXPECT_TRUE(shown("CheckpointText"));
  EXPECT_EQ(named("CheckpointText")->get<eng::ui::Text>()->text, "CHECKPOINT");
  run_seconds(2.1);
  EXPECT_FALSE(shown("CheckpointText")) << "2 s after the last checkpoint";
  // 19 plus 2.1 s at 4.5 a second is about 28.5, while the finish, 3 high round 32, begins at
  // 30.5.
  EXPECT_FALSE(contact()->finished());
  for (int i = 0; i < 450 && !contact()->finished(); ++i) run(1);
  ASSERT_TRUE(contact()->finished());
  EXPECT_FLOAT_EQ(motion()->UpMoveSpeed, 0);
  EXPECT_FALSE(shown(win_panel()));
  // 2.5 s is 112.5 frames. This runs 108 and the next step 7 more, so the panel must be down at
  // 108 and up by 115.
  run_seconds(2.4);
  EXPECT_FALSE(shown(win_panel()));
  run_seconds(0.15);
  EXPECT_TRUE(shown(win_panel())) << "2.5 s after the finish, to a frame";
  EXPECT_EQ(LMBallController::CanMove, 0);
}

TEST_F(LevelFlight, AStarACheckpointAndTheFinishCountOnceEach) {
  open_lab();
  go();
  LMBallController::CanMove = 0;  // held where it is put; contacts still count
  const eng::Vec3 star = first_tagged("Star")->position();
  // Each move is followed by two frames, so that arriving and leaving are both noticed before the
  // next move.
  put_ball(star);
  run(2);
  put_ball(star + eng::Vec3{3, 0, 0});
  run(2);
  put_ball(star);
  run(2);
  EXPECT_EQ(stars_now(), 1) << "the star is gone after the first touch";

  const eng::Vec3 c1 = bounds()->Checkpoints[0]->position();
  for (int i = 0; i < 3; ++i) {
    // C1 is 8 wide and so reaches 4 to each side; 6 is outside it and still short of the wall at
    // 8.
    put_ball(c1 + eng::Vec3{6, 0, 0});  // clear of the trigger and of everything else
    run(2);
    put_ball(c1);
    run(2);
  }
  // Counting every visit would have taken the number from -1 to 2.
  EXPECT_EQ(LMBallContact::lastCheckPointNum, 0);

  const eng::Vec3 finish = bounds()->finish->position();
  for (int i = 0; i < 2; ++i) {
    // The finish reaches 1.5 below its centre, so 4 below is clear of it.
    put_ball(finish + eng::Vec3{0, -4, 0});
    run(2);
    put_ball(finish);
    run(2);
  }
  // The fanfare is made as a copy at the finish, so a finish counted twice would leave two of
  // them.
  int fanfares = 0;
  eng::engine().for_each_object(
      [&](eng::Object* o) { fanfares += o->name == "WinParticle(Clone)"; });
  EXPECT_EQ(fanfares, 1);
  run_seconds(3);
  EXPECT_TRUE(shown(win_panel()));
  // The win saves the stars of level 0, here the single one touched above.
  EXPECT_EQ(eng::store().get_int("LevStars0"), 1);
}

TEST_F(LevelFlight, AFireballBurstsTheBalloonAndTheLosePanelComesAfterTwoPointFourSeconds) {
  open_lab();
  go();
  // The balloon is set down at the fireball without flying there, so it passes no checkpoint on
  // the way.
  put_ball(first_tagged("FireBall")->position());
  run(2);
  EXPECT_FALSE(ball()->active_in_hierarchy());
  EXPECT_TRUE(shown("BallEmissionParticle(Clone)"));
  // 2.4 s is 108 frames: the 106 run here stop short of it and the 5 after them go past.
  run_seconds(2.35);
  EXPECT_FALSE(shown(lose_panel()));
  run_seconds(0.1);
  EXPECT_TRUE(shown(lose_panel()));
  EXPECT_FALSE(shown(offer())) << "no checkpoint passed: nothing to continue from";
  EXPECT_FALSE(has_key("LevStars0"));
}

TEST_F(LevelFlight, ABurstAfterTheFinishStillBurstsButTheWinStands) {
  open_lab();
  go();
  put_ball(bounds()->finish->position());
  run(2);
  // Without the finish counted first, the burst below would be an ordinary loss.
  ASSERT_TRUE(contact()->finished());
  put_ball(first_tagged("FireBall")->position());
  run(2);
  EXPECT_FALSE(ball()->active_in_hierarchy());
  // Longer than both the 2.4 s of the lose panel and the 2.5 s of the win panel, so either would
  // be up by now.
  run_seconds(3);
  EXPECT_TRUE(shown(win_panel()));
  EXPECT_FALSE(shown(lose_panel())) << "never both panels";
}

TEST_F(LevelFlight, AWindTrapPushesAlongItsUpAxisOnlyInFlight) {
  open_lab();
  const eng::Vec3 trap = first_tagged("WindTrap")->position();
  put_ball(trap);
  run_seconds(1);
  EXPECT_EQ(ball()->position(), trap) << "held before the start";
  go();
  // The trap is 4 high, so 1.5 below its centre is still inside. Ten frames at 4.5 a second add at
  // most 1, which keeps the balloon in it.
  put_ball(trap + eng::Vec3{0, -1.5f, 0});
  run(10);
  const float vy = ball()->get<eng::Rigidbody>()->velocity().y;
  // A tool's wind takes the lift to 0 and raises the cap, as the next test shows; a trap leaves
  // both as they were.
  EXPECT_FLOAT_EQ(motion()->UpMoveSpeed, motion()->moveSpeedtmp) << "a trap is not a tool's wind";
  EXPECT_FLOAT_EQ(motion()->VelocityYLimit, motion()->YLimit);
  EXPECT_NEAR(vy, motion()->VelocityYLimit, 0.05f) << "pushed up to its cap";
}

TEST_F(LevelFlight, AToolsWindPushesAwayFromItAndItsCapComesBackAt1Point1ASecond) {
  open_lab();
  add_tool({-6, 2});
  set_force(5);
  click("Set");
  go();
  run(3);
  EXPECT_FLOAT_EQ(motion()->UpMoveSpeed, 0) << "no lift inside the wind";
  EXPECT_FLOAT_EQ(motion()->VelocityYLimit, motion()->InWindVelocityYLimit);
  EXPECT_GT(motion()->InWindVelocityYLimit, motion()->YLimit);
  // Out of the wind: the lift is back at once, the cap comes down slowly.
  for (int i = 0; i < 200 && motion()->UpMoveSpeed == 0; ++i) run(1);
  EXPECT_GT(ball()->position().x, 0.5f) << "blown toward +x";
  ASSERT_TRUE(motion()->triggerExit);
  // Read on the frame the lift comes back, so the 45 frames after it measure one second of the
  // cap's fall.
  const float cap = motion()->VelocityYLimit;
  run(45);
  // The fall stops at YLimit: with a limit of 4.5, a cap of 5 ends the second at 4.5 and not at
  // 3.9.
  EXPECT_NEAR(motion()->VelocityYLimit, std::max(motion()->YLimit, cap - 1.1f), 0.05f);
  // Five more seconds can take off another 5.5, enough to bring the cap down to its resting value.
  run(45 * 5);
  EXPECT_FLOAT_EQ(motion()->VelocityYLimit, motion()->YLimit);
  EXPECT_FALSE(motion()->triggerExit);
}

// The world nearly stops while paused, but the frames go on; the lift they add must not pile
// up into the first step after the pause. Steps of the climb either side of it stay alike.
TEST_F(LevelFlight, ResumingAfterAPauseClimbsOnWithoutALurchWhateverThePauseLasted) {
  struct Case {
    double pause_seconds;
    bool trap;  // held in the wind trap, pushed up by it as well
  };
  for (const Case c : {Case{0.3, false}, Case{5, false}, Case{60, false}, Case{5, true}}) {
    SCOPED_TRACE(std::to_string(c.pause_seconds) + (c.trap ? " s, in the wind trap" : " s"));
    open_lab();
    go();
    const eng::Vec3 trap = first_tagged("WindTrap")->position();
    // Runs one frame and returns its step: the height gained in a free climb, or the upward speed
    // in the trap, where the balloon is put back each frame and its height tells nothing. The
    // position alone is set, since put_ball would also zero the speed being measured.
    auto frame = [&] {
      if (c.trap) ball()->set_position({trap.x, trap.y, 0});
      const float y = ball()->position().y;
      run(1);
      return c.trap ? ball()->get<eng::Rigidbody>()->velocity().y : ball()->position().y - y;
    };
    float before = 0;
    for (int f = 0; f < 3 * 45; ++f) before = std::max(before, std::fabs(frame()));
    // 0.05 a frame is 2.25 a second; a balloon that hardly moved would give nothing to compare
    // with.
    ASSERT_GT(before, 0.05f);
    game_ui()->PauseGame();
    float paused = 0;
    // The frames run through the pause, from 13 for 0.3 s to 2700 for 60 s. In the trap the value
    // is a speed and not a movement, so it is multiplied away here.
    for (int f = 0; f < static_cast<int>(c.pause_seconds * 45); ++f)
      paused = std::max(paused, std::fabs(frame() * (c.trap ? 0.0f : 1.0f)));
    EXPECT_LT(paused, 0.001f) << "the world waits";
    game_ui()->ContinueGame();
    float after = 0;
    for (int f = 0; f < 10; ++f) after = std::max(after, std::fabs(frame()));
    EXPECT_LE(after, before * 1.05f) << "largest step before the pause " << before;
  }
}

TEST_F(LevelFlight, TheCameraIsSizedByTheScreenAndNeverLeavesTheLevelsBounds) {
  struct Screen {
    int w, h;
  };
  for (const Screen s : {Screen{1080, 1920}, Screen{1080, 2340}, Screen{720, 1280}}) {
    SCOPED_TRACE(s.h);
    open(
        0, [] {}, "ready", s.w, s.h);
    // Both camera sizes grow with height over width: 1920 / 1080 gives a field of view of 32 and
    // 2340 / 1080 gives 39, while 720 by 1280 has the first screen's shape and so its sizes.
    const float a = static_cast<float>(s.h) / static_cast<float>(s.w);
    EXPECT_NEAR(camera()->TouchCoordinatesCamera->orthographic_size, a * 8.863253f, 1e-4f);
    EXPECT_NEAR(eng::Camera::main()->field_of_view, a * 18, 1e-4f);
    EXPECT_EQ(camera()->balloon.get(), ball());
    // The balloon starts at (0, 0): the view opens on it, inside the box.
    EXPECT_FLOAT_EQ(main_camera()->position().x, 0);
    // The balloon's height of 0 is under the lower limit of 4, so the camera is held at 4.
    EXPECT_FLOAT_EQ(main_camera()->position().y, 4);
    go();
    LMBallController::CanMove = 0;  // the balloon stays where it is put; the camera follows
    // The first point lies beyond the right and upper limits, the second beyond the left and lower
    // ones, and the third beyond the left alone, so there the height can be followed.
    for (const eng::Vec3 p : {eng::Vec3{7, 40, 0}, eng::Vec3{-7, -5, 0}, eng::Vec3{-6, 12, 0}}) {
      put_ball(p);
      // Checked on each of the 90 frames, so that leaving the box on the way is caught as well as
      // ending outside it.
      for (int i = 0; i < 90; ++i) {
        run(1);
        const eng::Vec3 c = main_camera()->position();
        ASSERT_GE(c.x, -2);
        ASSERT_LE(c.x, 2);
        ASSERT_GE(c.y, 4);
        ASSERT_LE(c.y, 30);
      }
    }
    EXPECT_NEAR(main_camera()->position().y, 12, 0.2f) << "follows within the box";
    // The balloon at x = -6 is past the left limit, so the camera rests exactly on -2, while its
    // height gets a tolerance.
    EXPECT_FLOAT_EQ(main_camera()->position().x, -2);
  }
}

}  // namespace
