// The endless-mode scene as the game runs it: registered scenes, the real frame loop at
// 45 frames a second, input through the input queue.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "game/endless/BallContact.h"
#include "game/endless/BallController.h"
#include "game/endless/GameContinue.h"
#include "game/endless/PropellerController.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/hazards/WallsSpawn.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"
#include "game/state/shared_values.h"
#include "tests/support/scene_open.h"

class EndlessSceneTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 45;

  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }

  /// Loads the endless scene on a fresh app; `before` runs after the reset, so tests can
  /// choose a balloon, a tool or saved keys as the menu would have.
  template <class F>
  void open(F before, int width = 1080, int height = 1920, uint64_t seed = 7) {
    test_support::open_scene("Endless", before, {width, height, seed});
    // Hazards burst the balloon and bonuses change its protection; these runs study the
    // flight and the schedule, so the balloon takes no contacts and particles spare it.
    ball()->get<BallContact>()->set_enabled(false);
    GameContinue::armor = true;
  }
  void open() {
    open([] {});
  }

  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  static void run_seconds(double s) { run(static_cast<int>(s * 45 + 0.5)); }

  static PropellerController* hub() {
    return eng::engine().find_object_of_type<PropellerController>();
  }
  static eng::Object* ball() { return hub()->Ball.get(); }
  static BallController* motion() { return ball()->get<BallController>(); }
  static eng::Rigidbody* body() { return ball()->get<eng::Rigidbody>(); }
  static eng::Object* tool() { return hub()->instrum.get(); }
  static eng::Object* main_camera() { return eng::Camera::main()->object(); }
  static SpawnInfinityTraps* spawner() { return main_camera()->get<SpawnInfinityTraps>(); }
  static WallsSpawn* walls() { return main_camera()->get<WallsSpawn>(); }

  /// Puts the balloon at `p` at rest (pushed to its body before the next step).
  static void place_ball(eng::Vec3 p) {
    ball()->set_position(p);
    body()->set_velocity({0, 0, 0});
  }

  // Finger input in screen pixels, origin bottom-left.
  static void press(eng::Vec2 p) { eng::input().push_press(0, p); }
  static void drag(eng::Vec2 p) { eng::input().push_drag(0, p); }
  static void release(eng::Vec2 p) { eng::input().push_release(0, p); }
};
