// The start-up chain and the menu as the game runs them: registered scenes, the real frame
// loop at 45 frames a second, presses and clicks through the input queue.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/platform/device.h"
#include "engine/platform/run_config.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "game/menu/MenuUI.h"
#include "game/menu/SettingsScript.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"
#include "tests/support/scene_open.h"

class MenuTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 45;

  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }

  /// A fresh app on a device set to `device_lang`; `before` runs after the reset (saved keys
  /// of earlier launches). Opens `scene` and runs its first frame.
  template <class F>
  static void launch(F before, const std::string& scene = "Startup",
                     const std::string& device_lang = "en_US", int width = 1080,
                     int height = 1920) {
    test_support::open_scene(scene,
                             [&] {
                               eng::set_device_language(device_lang);
                               before();
                             },
                             {width, height, /*seed=*/5});
  }
  /// A later launch (the consent question answered) that has reached the menu.
  static void open_menu(const std::string& device_lang = "en_US") {
    launch([] { keys::save(keys::result_gdpr, 1); }, "Startup", device_lang);
    run(1);
    ASSERT_EQ(scene(), "Menu");
  }
  template <class F>
  static void open_menu(F before, const std::string& device_lang = "en_US") {
    launch(
        [&] {
          keys::save(keys::result_gdpr, 1);
          before();
        },
        "Startup", device_lang);
    run(1);
    ASSERT_EQ(scene(), "Menu");
  }

  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  static void run_seconds(double s) { run(static_cast<int>(s * 45 + 0.5)); }
  /// Runs until the scene `name` is running, at most `seconds`; false if it never is.
  static bool run_until_scene(const std::string& name, double seconds = 5) {
    for (int f = 0; f < static_cast<int>(seconds * 45); ++f) {
      if (scene() == name) return true;
      run(1);
    }
    return scene() == name;
  }

  static std::string scene() { return eng::engine().scenes.active_name(); }
  static eng::Object* find(const std::string& name) { return eng::engine().find(name); }
  static bool shown(const std::string& name) {
    eng::Object* o = find(name);
    return o && o->active_in_hierarchy();
  }
  /// Clicks the switched-on element `name` (as the runner's `F click NAME`) and runs a frame.
  static void click(const std::string& name) {
    ASSERT_TRUE(eng::input().click_object(name)) << name;
    run(1);
  }
  static void back() {
    eng::input().push_back();
    run(1);
  }
  /// The text on the switched-on object `name`, or on its child: "Arcade/Text".
  static std::string text_of(const std::string& name) {
    const size_t slash = name.find('/');
    eng::Object* o = find(name.substr(0, slash));
    if (o && slash != std::string::npos) o = o->find_child(name.substr(slash + 1));
    eng::ui::Text* t = o ? o->get<eng::ui::Text>() : nullptr;
    return t ? t->text : std::string("<no text " + name + ">");
  }
  static MenuUI* menu() { return eng::engine().find_object_of_type<MenuUI>(); }
  static SettingsScript* settings() {
    eng::Object* p = eng::engine().find("SettingsPanel");
    if (p) return p->get<SettingsScript>();
    // Off: found through the menu.
    return menu() ? menu()->setScript.get() : nullptr;
  }
  static int count_named(const std::string& name) {
    int n = 0;
    eng::engine().for_each_object([&](eng::Object* o) { n += o->name == name ? 1 : 0; });
    return n;
  }
};
