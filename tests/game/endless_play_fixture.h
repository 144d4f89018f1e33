// The endless scene with its hazards live: contacts, bursts, pickups, score and run screen,
// through the real frame loop at 45 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "game/endless/BallContact.h"
#include "game/endless/BallController.h"
#include "game/endless/GameUI.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/endless/Score.h"
#include "game/endless/SpawnBonuses.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"
#include "game/state/shared_values.h"
#include "tests/support/scene_open.h"

class EndlessPlayTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 45;

  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }

  /// A fresh app opening the endless scene; `before` runs after the reset (saved keys,
  /// choices the menu would have made).
  template <class F>
  static void open(F before, uint64_t seed = 7, int width = 1080, int height = 1920) {
    test_support::open_scene("Endless", before, {width, height, seed});
  }
  static void open() {
    open([] {});
  }
  static void open_seeded(uint64_t seed) {
    open([] {}, seed);
  }

  /// Stops the spawner's schedule and the bonus drops, so that a test meets only the
  /// hazards it makes itself.
  static void quiet() {
    spawner()->stop_all_routines();
    if (auto* b = main_camera()->get<SpawnBonuses>()) b->stop_all_routines();
  }

  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  static void run_seconds(double s) { run(static_cast<int>(s * 45 + 0.5)); }

  static PropellerController* hub() {
    return eng::engine().find_object_of_type<PropellerController>();
  }
  static eng::Object* ball() { return hub()->Ball.get(); }
  static BallContact* contact() { return ball()->get<BallContact>(); }
  static eng::Rigidbody* body() { return ball()->get<eng::Rigidbody>(); }
  static eng::Object* main_camera() { return eng::Camera::main()->object(); }
  static SpawnInfinityTraps* spawner() { return main_camera()->get<SpawnInfinityTraps>(); }
  static Score* score() { return main_camera()->get<Score>(); }
  static GameUI* game_ui() { return eng::engine().find_object_of_type<GameUI>(); }
  static float row_y(int i) { return spawner()->FireBalls[static_cast<size_t>(i)]->position().y; }
  static bool burst() { return LoseScript::lose && !ball()->active_in_hierarchy(); }

  /// Holds the balloon still at `p` (its own motion gate closed).
  static void hold_ball(eng::Vec3 p) {
    BallController::CanMove = 0;
    ball()->set_position(p);
    body()->set_velocity({0, 0, 0});
  }
  /// A point between rows 2 and 3, clear of every fireball.
  static eng::Vec3 clear_spot() { return {0, (row_y(2) + row_y(3)) * 0.5f, 0}; }

  /// A copy of a template at a world point.
  static eng::Object* copy(const eng::ObjectRef& tmpl, eng::Vec3 at) {
    return eng::engine().instantiate(tmpl.get(), at, eng::Quat::identity());
  }
  static std::vector<eng::Object*> named(const std::string& name) {
    std::vector<eng::Object*> out;
    eng::engine().for_each_object([&](eng::Object* o) {
      if (o->name == name && o->active_in_hierarchy()) out.push_back(o);
    });
    return out;
  }
};
