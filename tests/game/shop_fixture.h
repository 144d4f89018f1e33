// The menu with its shop and notice, and a finger that taps what a player would tap:
// display balloons at their place on screen, buttons by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/platform/run_config.h"
#include "engine/render/camera.h"
#include "engine/render/shape.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/menu/MenuUI.h"
#include "game/scenes/scenes.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/SnapScrollingShopInstuments.h"
#include "game/shop/SnapScrollingShopLocations.h"
#include "game/shop/UnlockedInfromation.h"
#include "game/state/reset_app.h"

/// The shop's parts as a player's test finds them in the menu.
struct ShopParts {
  BallonsManager* balloons = nullptr;
  eng::Object* get_coins_button = nullptr;
  eng::ui::Text* coins_text = nullptr;
  SnapScrollingShopInstuments* tools_list = nullptr;
  eng::ui::ScrollView* tools_view = nullptr;
  std::vector<eng::Object*> tool_slots;
  SnapScrollingShopLocations* locations_list = nullptr;
  eng::ui::ScrollView* locations_view = nullptr;
  std::vector<eng::Object*> location_items;

  /// Shows tab 0 tools, 1 balloons, 2 locations, as its tab button does.
  void choose_tab(int i) const {
    const char* tabs[3] = {"ToolsTab", "BalloonsTab", "LocationsTab"};
    ASSERT_TRUE(eng::input().click_object(tabs[i]));
    eng::engine().frame(1.0 / 45);
  }
};

class ShopScene : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 45;

  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }

  /// Opens the menu (saved keys set before this are what its start reads), the pending
  /// notices read and closed unless `keep_notices`, then the shop on its balloons tab.
  void open(bool shop_shown = true, const char* ads = "instant", bool keep_notices = false) {
    eng::run_config().ads_mode = ads;
    game::register_scenes();
    eng::engine().load_scene_now(eng::engine().scenes.index_of("Menu"));
    run(2);
    for (int i = 0; i < 13 && !keep_notices && shown("GotIt"); ++i) click("GotIt");
    MenuUI* menu = eng::engine().find_object_of_type<MenuUI>();
    ASSERT_NE(menu, nullptr);
    frame = menu->shopPanel.get();
    notice_frame = menu->unlockPan.get();
    shop_button = eng::engine().find("Shop");
    notices = eng::engine().find_object_of_type<UnlockedInfromation>();
    if (shop_shown) {
      click("Shop");
      run(20);  // the card has popped in: balloons stand where they stay
    }
    find_parts();
  }

  /// The shop's parts, found by their names under the shop panel.
  void find_parts() {
    shop = {};
    shop.balloons = frame->get_in_children<BallonsManager>(true);
    shop.get_coins_button = frame->find_child("Card/ShopGetCoinsBut");
    if (eng::Object* c = frame->find_child("Card/ShopCoins/Count"))
      shop.coins_text = c->get<eng::ui::Text>();
    for (eng::ui::ScrollView* v : frame->get_all_in_children<eng::ui::ScrollView>(true)) {
      eng::Object* content = v->content ? v->content->object() : nullptr;
      if (!content) continue;
      if (auto* t = content->get<SnapScrollingShopInstuments>()) {
        shop.tools_list = t;
        shop.tools_view = v;
        for (const eng::ObjectRef& r : t->instuments) shop.tool_slots.push_back(r.get());
      }
      if (auto* l = content->get<SnapScrollingShopLocations>()) {
        shop.locations_list = l;
        shop.locations_view = v;
        for (const eng::ObjectRef& r : l->Locations) shop.location_items.push_back(r.get());
      }
    }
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

  ShopParts shop;
  UnlockedInfromation* notices = nullptr;
  eng::Object* frame = nullptr;
  eng::Object* notice_frame = nullptr;
  eng::Object* shop_button = nullptr;
};
