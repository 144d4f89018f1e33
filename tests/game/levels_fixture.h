// The levels scene through the real frame loop at 45 frames a second, driven as a player's
// finger drives it: presses, drags and releases at screen points, and clicks on named
// buttons. The shipped level files are the ones the build copied beside the binaries.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/run_config.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/endless/PropellerForce.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMBallContact.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LMCameraMove.h"
#include "game/levels/LMContinueGame.h"
#include "game/levels/LMGameUI.h"
#include "game/levels/LMLoseScript.h"
#include "game/levels/LevelBounds.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/levels/StarsManager.h"
#include "game/levels/WinScript.h"
#include "game/scenes/levels/level_files.h"
#include "game/scenes/scenes.h"
#include "game/shop/BallManager.h"
#include "game/state/menu_start.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"
#include "tests/support/scene_open.h"

class LevelsTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 45;

  void SetUp() override { game::reset_app(); }
  void TearDown() override {
    game::levels::set_levels_dir_override("");
    game::reset_app();
  }

  /// A fresh app opening level `level` as the menu would leave it: the progress loaded from
  /// the store; `before` runs after the reset and may write keys (loaded after it) or set
  /// shared values. Videos come in `ads` mode.
  template <class F>
  static void open(int level, F before, const char* ads = "ready", int width = 1080,
                   int height = 1920) {
    eng::run_config().ads_mode = ads;
    test_support::open_scene("Levels",
                             [&] {
                               before();
                               game::load_menu_start_values();
                               LevelSystem::LevelNum = level;
                             },
                             {width, height});
  }
  static void open(int level, const char* ads = "ready") {
    open(
        level, [] {}, ads);
  }
  /// Level `level` opened by a player past the first-time hints (a tool added before), so
  /// that no hint panel comes up over the editor.
  static void open_past_hints(int level) {
    open(level, [] { keys::save(keys::LMTutorShow, 1); });
  }

  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  static void run_seconds(double s) { run(static_cast<int>(s * 45 + 0.5)); }

  // -- the scene's parts -----------------------------------------------------------------
  static eng::Object* main_camera() { return eng::Camera::main()->object(); }
  static LevelSystem* level_system() { return main_camera()->get<LevelSystem>(); }
  static LMCameraMove* camera() { return main_camera()->get<LMCameraMove>(); }
  static LMGameUI* game_ui() { return main_camera()->get<LMGameUI>(); }
  static WinScript* win_script() { return main_camera()->get<WinScript>(); }
  static AddPropeller* editor() { return eng::engine().find_object_of_type<AddPropeller>(); }
  static eng::Object* ball() { return main_camera()->get<BallManager>()->chosen(); }
  static LMBallController* motion() { return ball()->get<LMBallController>(); }
  static LMBallContact* contact() { return ball()->get<LMBallContact>(); }
  static eng::Object* level() { return eng::engine().find_with_tag("Level"); }
  static LevelBounds* bounds() { return level()->get<LevelBounds>(); }
  static eng::Object* lose_panel() { return main_camera()->get<LMLoseScript>()->LosePanel.get(); }
  static LMContinueGame* continue_game() { return lose_panel()->get<LMContinueGame>(); }
  static eng::Object* win_panel() { return win_script()->WinPanel.get(); }
  static eng::Object* offer() { return continue_game()->ContPanel.get(); }
  static bool shown(const eng::Object* o) { return o && o->active_in_hierarchy(); }
  static bool shown(const char* name) { return eng::engine().find(name) != nullptr; }
  static eng::Object* named(const char* name) { return eng::engine().find(name); }
  /// The object of that name whether it is switched on or not (first found).
  static eng::Object* any_named(const std::string& name) {
    eng::Object* found = nullptr;
    eng::engine().for_each_object([&](eng::Object* o) {
      if (!found && o->name == name) found = o;
    });
    return found;
  }
  static eng::Object* selection() { return editor()->selection(); }
  /// Every placed tool in the level, in the order they were made.
  static std::vector<eng::Object*> tools() { return eng::engine().find_all_with_tag("Propeller"); }
  static int stars_now() {
    return StarsManager::LevelsStarsCount[static_cast<size_t>(LevelSystem::LevelNum)];
  }
  static bool has_key(const std::string& k) { return eng::store().has_key(k); }

  // -- the finger ------------------------------------------------------------------------
  /// A screen point from pixels measured from the top-left, as the runner's scripts give them.
  static eng::Vec2 at(float x, float y_from_top) {
    return {x, static_cast<float>(eng::screen().height) - y_from_top};
  }
  /// Where a world point shows on the screen (pixels from the bottom-left).
  static eng::Vec2 screen_of(eng::Vec3 world) {
    const eng::Vec3 s = camera()->TouchCoordinatesCamera->world_to_screen_point(world);
    return {s.x, s.y};
  }
  static eng::Vec2 centre_of(const char* name) {
    return named(name)->get<eng::ui::UIRect>()->screen_center();
  }
  static void press(eng::Vec2 p) { eng::input().push_press(0, p); }
  static void drag(eng::Vec2 p) { eng::input().push_drag(0, p); }
  static void release(eng::Vec2 p) { eng::input().push_release(0, p); }
  /// A press and release at one point in one frame.
  static void tap(eng::Vec2 p) {
    press(p);
    release(p);
    run(1);
  }
  /// A drag from `from` to `to` over a few frames.
  static void swipe(eng::Vec2 from, eng::Vec2 to) {
    press(from);
    run(1);
    drag(from + (to - from) * 0.1f);
    run(1);
    drag(to);
    run(1);
    release(to);
    run(1);
  }
  static void click(const char* name) {
    ASSERT_TRUE(eng::input().click_object(name)) << name;
    run(1);
  }
  /// Adds a tool by a swipe from the add-tool button, dropping it at world point `where`:
  /// it appears under the press and follows the finger.
  static eng::Object* add_tool(eng::Vec2 where) {
    const eng::Vec2 from = centre_of("AddPropeller");
    const eng::Vec3 start =
        camera()->TouchCoordinatesCamera->screen_to_world_point({from.x, from.y, 0});
    const float per_px = 18.0f / static_cast<float>(eng::screen().width);
    const eng::Vec2 to = from + eng::Vec2{where.x - start.x, where.y - start.y} * (1 / per_px);
    swipe(from, to);
    return selection();
  }
  /// Holds a rotate button for `frames` frames (2 degrees a frame).
  static void hold(const char* button, int frames) {
    press(centre_of(button));
    run(frames);
    release(centre_of(button));
    run(1);
  }
  /// Moves the force slider as a finger would.
  static void set_force(float force) {
    named("WindForceValue")->get<eng::ui::Slider>()->set_value(force);
  }
  static float force_of(const eng::Object* tool) { return AddPropeller::tool_force(tool); }
  static std::string percent_label() {
    return named("WindForceValue")->child(3)->get<eng::ui::Text>()->text;
  }
  /// The tool's blowing direction in degrees, counter-clockwise from +x.
  static float heading(const eng::Object* tool) {
    const eng::Vec3 f = tool->forward();
    return std::atan2(f.y, f.x) * 57.29578f;
  }

  // -- the flight ------------------------------------------------------------------------
  static void go() { click("Go"); }
  /// Runs until the win or lose panel is up, at most `seconds`.
  static void fly_until_a_panel(double seconds = 30) {
    for (int i = 0; i < seconds * 45 && !shown(win_panel()) && !shown(lose_panel()); ++i) run(1);
  }
  /// Puts the balloon at a world point (held or flying as it is).
  static void put_ball(eng::Vec3 p) {
    ball()->set_position(p);
    ball()->get<eng::Rigidbody>()->set_velocity({0, 0, 0});
  }
  static eng::Object* first_tagged(const char* tag) { return eng::engine().find_with_tag(tag); }
};
