// The shop's three lists: the tools and locations lists snap one item into the middle,
// enlarge it and report its index; the balloon list keeps within its limits and shows the
// group in the middle. Drags are a finger's, through the input.
#include <cmath>

#include "engine/ui/scroll_view.h"
#include "game/lang/MyLangSystem.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/SnapScrollingShopBallons.h"
#include "game/shop/SnapScrollingShopInstuments.h"
#include "game/shop/SnapScrollingShopLocations.h"
#include "game/shop/snap_smoothing.h"
#include "shop_fixture.h"

namespace {

using Lists = ShopScene;

TEST(SnapSmoothing, EasesTowardTheTargetAndReachesItAtAFractionOfOne) {
  const struct {
    float a, b, t, want;
  } kCases[] = {
      {0, 10, 0, 0},  {0, 10, -1, 0},          {0, 10, 0.5f, 5},       {0, 10, 1, 10},
      {0, 10, 3, 10}, {0, 10, 0.25f, 1.5625f}, {4, -4, 0.75f, -2.75f},
  };
  for (const auto& c : kCases) EXPECT_NEAR(snap::smooth(c.a, c.b, c.t), c.want, 1e-5f) << c.t;
}

// A finger drags from `from` by `by` pixels over `steps` frames, then lets go.
void drag(eng::Vec2 from, eng::Vec2 by, int steps = 6) {
  eng::input().push_press(0, from);
  ShopScene::run(1);
  for (int i = 1; i <= steps; ++i) {
    eng::input().push_drag(0, from + by * (static_cast<float>(i) / steps));
    ShopScene::run(1);
  }
  eng::input().push_release(0, from + by);
  ShopScene::run(1);
}

TEST_F(Lists, TheToolsListStartsOnTheChosenToolAndSnapsTheNearestAfterADrag) {
  eng::store().set_int("instrumentNum", 3);
  open();
  shop.choose_tab(0);
  SnapScrollingShopInstuments& list = *shop.tools_list;
  eng::ui::UIRect* content = list.get_component<eng::ui::UIRect>();
  run(1);
  EXPECT_EQ(list.selectedInstID, 3);
  EXPECT_FALSE(list.searching());
  // Within the first second a drag changes nothing; let go, the list glides back.
  const eng::Vec2 mid = shop.tools_view->get_component<eng::ui::UIRect>()->screen_center();
  drag(mid, {-150, 0});
  EXPECT_EQ(list.selectedInstID, 3);
  run(120);
  EXPECT_TRUE(list.searching());
  EXPECT_NEAR(content->anchored_position().x, list.item_position(3).x, 2);
  EXPECT_NEAR(content->anchored_position().x, -3 * shop.tools_list->instrPanOffset, 2);
  // The middle item grows to the largest scale; the others stay within the bounds.
  run(45);
  for (int i = 0; i < 5; ++i) {
    const float s = shop.tool_slots[static_cast<size_t>(i)]->local_scale().x;
    if (i == 3) {
      EXPECT_NEAR(s, 2.5f, 0.02f);
    } else {
      EXPECT_TRUE(s >= 0.85f - 1e-3f && s < 1.0f) << i << " " << s;
    }
  }
  // A drag to the right by about one and a half items: the list settles one item down.
  const float px = shop.tools_list->instrPanOffset * content->object()->lossy_scale().x;
  drag(mid, {px * 1.4f, 0}, 40);  // slowly: no fling
  run(200);
  EXPECT_EQ(list.selectedInstID, 2);  // the middle index after the drag
  EXPECT_NEAR(content->anchored_position().x, list.item_position(2).x, 2);
  EXPECT_EQ(InstrumentManager::instrumentNum, 3);  // the list only points; the tab chooses
}

TEST_F(Lists, EqualDistancesKeepTheLowerIndexAndNothingSnapsWhileHeld) {
  open();
  shop.choose_tab(0);
  run(50);  // past the search delay
  SnapScrollingShopInstuments& list = *shop.tools_list;
  eng::ui::UIRect* content = list.get_component<eng::ui::UIRect>();
  list.Scrolling(true);
  const float half = (list.item_position(1).x + list.item_position(2).x) * 0.5f;
  content->set_anchored_position({half, 0});
  list.fixed_update(0.02f);
  EXPECT_EQ(list.selectedInstID, 1);
  EXPECT_FLOAT_EQ(content->anchored_position().x, half);  // held: no snap
  list.Scrolling(false);
  list.fixed_update(0.02f);
  EXPECT_GT(content->anchored_position().x, half);  // let go: toward item 1
}

TEST_F(Lists, TheLocationsListStartsOnTheFirstAndEnlargesTheMiddleItem) {
  open();
  shop.choose_tab(2);
  SnapScrollingShopLocations& list = *shop.locations_list;
  run(60);
  EXPECT_EQ(list.selectedLocID, 0);
  EXPECT_NEAR(shop.location_items[0]->local_scale().x, 1.2f, 0.01f);
  EXPECT_NEAR(shop.location_items[1]->local_scale().x, 0.75f, 0.01f);
  EXPECT_EQ(shop.location_items[0]->local_scale().z, 0);
  // The middle item is searched from the first step: a drag moves it at once.
  const eng::Vec2 mid = shop.locations_view->get_component<eng::ui::UIRect>()->screen_center();
  eng::ui::UIRect* content = list.get_component<eng::ui::UIRect>();
  const float px = 470 * content->object()->lossy_scale().x;
  drag(mid, {-px * 2.2f, 0}, 40);
  run(200);
  EXPECT_EQ(list.selectedLocID, 2);
  EXPECT_NEAR(content->anchored_position().x, list.item_position(2).x, 2);
  EXPECT_NEAR(shop.location_items[2]->local_scale().x, 1.2f, 0.01f);
}

TEST_F(Lists, TheBalloonListKeepsWithinItsLimitsAndShowsTheGroupInTheMiddle) {
  MyLangSystem::langNum = 1;
  eng::store().set_int("langNum", 1);
  open();
  auto* list = eng::engine().find("BalloonsList")->child(0)->get<SnapScrollingShopBallons>();
  ASSERT_NE(list, nullptr);
  eng::ui::ScrollView* view = list->scrollRect.get();
  eng::Object* content = list->object();
  auto* title = eng::engine().find("GroupTitle")->get<eng::ui::Text>();
  run(2);
  EXPECT_EQ(title->text, "SCORE");
  // A fling to the far end: it glides, stops, and the last group is in the middle.
  const eng::Vec2 mid = view->get_component<eng::ui::UIRect>()->screen_center();
  for (int k = 0; k < 4; ++k) {
    drag(mid + eng::Vec2{300, 0}, {-700, 0}, 3);
    run(20);
  }
  run(120);
  EXPECT_EQ(title->text, "SECRET");
  EXPECT_EQ(list->selected_panel(), 4);
  EXPECT_FALSE(view->inertia);  // a slow list that is let go stops gliding
  // The group colour tints the list's backdrop.
  EXPECT_EQ(list->shopPanel->get<eng::ui::Image>()->color,
            list->panels[4]->get<eng::ui::Image>()->color);

  // Beyond a limit it is put back at once, also at a speed of exactly 400 (not above it).
  const float w = content->get<eng::ui::UIRect>()->width();
  const float hi = w * 0.5f, lo = w * 0.5f - list->xLimit->local_position().x;
  for (float x : {hi + 300, lo - 300}) {
    content->set_local_position({x, 0, 0});
    view->inertia = true;
    view->set_velocity({400, 0});
    list->fixed_update(0.02f);
    EXPECT_FLOAT_EQ(content->local_position().x, x > hi ? hi : lo);
    EXPECT_FALSE(view->inertia);
  }
  // Within the limits a speed of exactly 400 keeps the glide; above it the list is left be.
  content->set_local_position({0, 0, 0});
  view->inertia = true;
  view->set_velocity({400, 0});
  list->fixed_update(0.02f);
  EXPECT_TRUE(view->inertia);
  content->set_local_position({hi + 50, 0, 0});
  view->set_velocity({401, 0});
  list->fixed_update(0.02f);
  EXPECT_FLOAT_EQ(content->local_position().x, hi + 50);
  // Held by the finger, the list goes where the finger takes it.
  list->isScroll(true);
  EXPECT_TRUE(view->inertia);
  view->set_velocity({0, 0});
  list->fixed_update(0.02f);
  EXPECT_FLOAT_EQ(content->local_position().x, hi + 50);
}

}  // namespace
