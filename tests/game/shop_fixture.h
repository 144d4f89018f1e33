// A small menu with the real shop and notice, built as the menu builds them, and a finger
// that taps what a player would tap: display balloons at their place on screen, buttons by
// name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/platform/run_config.h"
#include "engine/render/camera.h"
#include "engine/render/shape.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/scenes/kit/cameras.h"
#include "game/scenes/menu/shop_panel.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/UnlockedInfromation.h"
#include "game/state/menu_start.h"
#include "game/state/reset_app.h"

class ShopScene : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 45;

  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }

  /// Builds the menu with the shop open on its balloons tab (saved keys set before this are
  /// what the menu start reads), the pending notices read and closed unless `keep_notices`.
  void open(bool shop_shown = true, const char* ads = "instant", bool keep_notices = false) {
    eng::run_config().ads_mode = ads;
    {
      eng::Engine::BuildScope scope;
      game::load_menu_start_values();
      game::kit::make_cameras({});
      game::kit::ensure_ads_manager();
      eng::ui::Canvas* canvas = eng::ui::make_canvas("Canvas");
      shop_button = eng::ui::make_button(canvas->object(), "ShopBut", "Shop",
                                         {{0, 300}, {400, 150}, {0.5f, 0}}, {1, 0.6f, 0.2f, 1})
                        ->object();
      frame = eng::ui::make_panel(canvas->object(), "ShopFrame", {0, 0, 0, 0.5f})->object();
      shop = game::menu::build_shop_panel(frame);
      notice_frame = eng::ui::make_panel(canvas->object(), "unlockPan", {0, 0, 0, 0.5f})->object();
      notices = game::menu::build_unlock_notice(notice_frame, shop, shop_button);
      frame->set_active(shop_shown);
    }
    run(2);
    for (int i = 0; i < 13 && !keep_notices && shown("GotIt"); ++i) click("GotIt");
  }

  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }

  BallonsManager& m() { return *shop.balloons; }
  eng::Object* balloon(int k) { return m().ballons[static_cast<size_t>(k)].get(); }

  /// Screen point of the switched-on object `name` with a collider (the one a ray meets).
  static eng::Vec2 screen_of(const std::string& name) {
    eng::Object* o = eng::engine().find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    auto* c = o->get<eng::Collider>();
    EXPECT_NE(c, nullptr) << name;
    const eng::Vec3 s =
        eng::Camera::main()->world_to_screen_point(c ? c->bounds().center() : o->position());
    return {s.x, s.y};
  }

  /// A finger taps the screen point, then a frame runs.
  static void tap_at(eng::Vec2 at) {
    eng::input().push_press(0, at);
    eng::input().push_release(0, at);
    run(1);
  }
  /// Scrolls the balloon list so that the display balloon `name` stands in the middle, as a
  /// player's drag would leave it.
  void bring_into_view(const std::string& name) {
    eng::ui::UIRect* view = eng::engine().find("BalloonsList")->get<eng::ui::UIRect>();
    eng::ui::UIRect* content = view->object()->child(0)->get<eng::ui::UIRect>();
    const float scale = view->object()->lossy_scale().x;
    const float dx = screen_of(name).x - view->screen_center().x;
    content->set_anchored_position(content->anchored_position() - eng::Vec2{dx / scale, 0});
    run(2);
  }
  /// A finger taps the display balloon `name` where it is seen, the list scrolled to it.
  void tap(const std::string& name) {
    bring_into_view(name);
    if (eng::AudioSource* s = m().get_component<eng::AudioSource>()) s->clip = nullptr;
    tap_at(screen_of(name));
  }
  /// The clip the shop played at the last tap, or "" when it played none.
  std::string sound() {
    eng::AudioSource* s = m().get_component<eng::AudioSource>();
    return s && s->clip ? s->clip->name : "";
  }
  /// Clicks the switched-on interface element `name`, then a frame runs.
  static void click(const std::string& name) {
    ASSERT_TRUE(eng::input().click_object(name)) << name;
    run(1);
  }

  static bool shown(const std::string& name) { return eng::engine().find(name) != nullptr; }
  std::string panel_text() {
    eng::ui::Text* t = m().MissionsText.get();
    return t ? t->text : "";
  }
  static int saved(const std::string& key) { return eng::store().get_int(key, 0); }
  eng::Color tint(int k) { return balloon(k)->get<eng::ShapeRenderer>()->tint; }

  game::menu::ShopPanel shop;
  UnlockedInfromation* notices = nullptr;
  eng::Object* frame = nullptr;
  eng::Object* notice_frame = nullptr;
  eng::Object* shop_button = nullptr;
};
