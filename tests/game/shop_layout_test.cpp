// The shop laid out as a player sees it, on a phone's screen and a small one, in both
// languages: its close button on the screen, its tabs' labels the same size, every balloon
// group within the list that shows it and every tag within its balloon's cell.
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/rect.h"
#include "game/state/saved_keys.h"
#include "tests/game/shop_fixture.h"

namespace {

using eng::Rect;

struct Screen {
  int w, h;
};

// Each test runs once per pair of screen size and language. SetUp opens the shop for that pair,
// and the tests then compare the screen rectangles of objects found by name.
class ShopLayout : public ShopScene, public ::testing::WithParamInterface<std::tuple<Screen, int>> {
 public:
  // The order matters: the base reset comes first so that it can't undo what follows, and the size
  // and language are set before open(), because the menu reads saved keys as it starts.
  void SetUp() override {
    ShopScene::SetUp();
    const auto [size, lang] = GetParam();
    eng::screen() = eng::Screen{size.w, size.h};
    keys::save(keys::langNum, lang);
    open();
  }
  // Runs after both tests, though only one of them starts the presentation.
  void TearDown() override {
    eng::presentation().shutdown();
    ShopScene::TearDown();
  }
  static Rect rect_of(const eng::Object* o) { return o->get<eng::ui::UIRect>()->screen_rect(); }
  // Touching edges count as inside, and each side may overshoot by `slack` pixels: against a right
  // edge of 1080, 1080.5 passes and 1081 fails.
  static bool inside(const Rect& in, const Rect& out, float slack = 0.5f) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.right() <= out.right() + slack &&
           in.top() <= out.top() + slack;
  }
  static std::string str(const Rect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.0f, %.0f)-(%.0f, %.0f)", static_cast<double>(r.x),
                  static_cast<double>(r.y), static_cast<double>(r.right()),
                  static_cast<double>(r.top()));
    return b;
  }
};

TEST_P(ShopLayout, TheCloseButtonAndTheTabsStayOnTheScreenAndTheTabsReadAlike) {
  const Rect screen{0, 0, static_cast<float>(eng::screen().width),
                    static_cast<float>(eng::screen().height)};
  for (const char* name : {"ShopClose", "ShopTabs", "BalloonsTab", "ToolsTab", "LocationsTab"}) {
    eng::Object* o = eng::engine().find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(inside(rect_of(o), screen)) << name << " at " << str(rect_of(o));
  }
  const auto [size, lang] = GetParam();
  // The label sizes are read only after a frame is drawn, so a headless presentation of the same
  // size is started here.
  ASSERT_TRUE(eng::presentation().init_headless(size.w, size.h));
  eng::presentation().draw_frame();
  float smallest = 1e9f, largest = 0;
  for (const char* name : {"BalloonsTab/Text", "ToolsTab/Text", "LocationsTab/Text"}) {
    eng::Object* o = eng::engine().find("ShopTabs")->find_child(name);
    ASSERT_NE(o, nullptr) << name;
    const float f = o->get<eng::ui::Text>()->drawn_font_size();
    smallest = std::min(smallest, f);
    largest = std::max(largest, f);
  }
  // With a largest label of 40, the smallest must be at least 38.
  EXPECT_GE(smallest, largest * 0.95f) << "no label drawn smaller than its neighbours";
}

TEST_P(ShopLayout, EveryBalloonGroupFitsTheListAndEveryTagItsOwnCell) {
  eng::Object* list = eng::engine().find("BalloonsList");
  ASSERT_NE(list, nullptr);
  const float list_w = rect_of(list).w;
  int tags = 0;
  // A return in here, also the one inside ASSERT_NE, ends the visit to one object only; the walk
  // goes on to the next.
  eng::engine().for_each_object([&](eng::Object* o) {
    const std::string& n = o->name;
    // The length check keeps `size() - 5` from wrapping on short names, and a bare "Panel" doesn't
    // count as a group.
    if (n.size() > 5 && n.compare(n.size() - 5, 5, "Panel") == 0 && o->find_child("Cells")) {
      EXPECT_LE(rect_of(o).w, list_w + 0.5f) << n << " is wider than the list";
      return;
    }
    for (const char* kind : {"ScoreTag", "PriceTag", "VideoTag", "MissionTag"}) {
      const std::string k(kind);
      if (n.compare(0, k.size(), k) != 0 || !o->get<eng::ui::UIRect>()) continue;
      const eng::Object* cells = o->parent();
      // What follows the kind picks the sibling cell: "PriceTag7" belongs in "Cell7" under the
      // same parent.
      const eng::Object* cell = cells ? cells->find_child("Cell" + n.substr(k.size())) : nullptr;
      ASSERT_NE(cell, nullptr) << n;
      ++tags;
      EXPECT_TRUE(inside(rect_of(o), rect_of(cell))) << n << " outside its cell";
      if (const eng::Object* coins = o->find_child("Coins")) {
        EXPECT_TRUE(inside(rect_of(coins), rect_of(cell)))
            << "the coins of " << n << " at " << str(rect_of(coins)) << " outside its cell "
            << str(rect_of(cell));
      }
    }
  });
  // Without this the test would pass even if the walk met no tags.
  EXPECT_GT(tags, 0);
}

// Gives names such as "1080x1920_ru"; they must differ for each pair and hold only letters, digits
// and underscores.
std::string layout_name(const ::testing::TestParamInfo<std::tuple<Screen, int>>& info) {
  const auto [size, lang] = info.param;
  return std::to_string(size.w) + "x" + std::to_string(size.h) + (lang == 0 ? "_ru" : "_en");
}

// Two sizes by two languages make four runs of each test.
INSTANTIATE_TEST_SUITE_P(Screens, ShopLayout,
                         ::testing::Combine(::testing::Values(Screen{1080, 1920}, Screen{540, 960}),
                                            ::testing::Values(0, 1)),
                         layout_name);

}  // namespace
