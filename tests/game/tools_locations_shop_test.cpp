// The tools and locations shops: each tool's and location's unlock rule as a table, buying
// with too few coins, video counts, choices saved at once and flown in the endless scene,
// and the location previews drawn from the backgrounds' art.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/run_config.h"
#include "engine/platform/startup.h"
#include "engine/render/camera.h"
#include "engine/render/presentation.h"
#include "engine/render/shape.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/endless/GameUI.h"
#include "game/endless/PropellerController.h"
#include "game/lang/MyLangSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/menu/MenuUI.h"
#include "game/menu/MoneyScript.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/scenes.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/shop/SnapScrollingShopInstuments.h"
#include "game/shop/SnapScrollingShopLocations.h"
#include "game/state/menu_start.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"

namespace {

using eng::Object;
namespace ui = eng::ui;

// One frame advances the game by 1/45 s, so frame counts in the tests stand for times: 45 frames
// are one second, 20 frames about 0.44 s.
constexpr double kDt = 1.0 / 45;

// The shop as a player finds it in the menu: its tools list with the display models, its
// locations list with the pictures, the get-coins button, and the two shops' managers.
struct Shop {
  // open() fills these pointers from the Menu scene it has just loaded. The next open() starts
  // with reset_app(), so a test that opens the shop again must use the new Shop and drop the old
  // one.
  Object* shop = nullptr;
  SnapScrollingShopInstuments* tools_list = nullptr;
  // Indexed by tool number, in the order of the manager's instruments list.
  std::vector<Object*> models;
  SnapScrollingShopLocations* locations_list = nullptr;
  // Indexed by location number. The first child of each picture is what is shown while that
  // location is not owned.
  std::vector<Object*> items;
  Object* get_coins = nullptr;
  InstrumentManager* tools = nullptr;
  LocationsManager* locations = nullptr;

  /// Shows tab 0 tools, 1 balloons, 2 locations, as its tab button does.
  void choose_tab(int i) const {
    // The index is not checked, so it must be 0, 1 or 2. A failed ASSERT leaves only this helper;
    // the calling test goes on with the failure recorded.
    const char* tabs[3] = {"ToolsTab", "BalloonsTab", "LocationsTab"};
    ASSERT_TRUE(eng::input().click_object(tabs[i])) << tabs[i];
    eng::engine().frame(kDt);
  }
  /// The tools tab with tool k in the middle, as a drag leaves it.
  void select_tool(int k) const {
    // The tab is opened only when it is hidden, so picking several tools in a row does not pay the
    // long wait each time.
    if (!tools->Panels[0].get()->active_self()) {
      choose_tab(0);
      // 50 frames of 1/45 s make about 1.11 s, just past that second.
      for (int i = 0; i < 50; ++i) eng::engine().frame(kDt);  // the list searches after 1 s
    }
    // No finger is simulated here. The list's content is put at the item's own x, and three frames
    // let the list find which item is in the middle. The check after them stops a wrong position
    // from passing as the wanted tool.
    auto* content = tools_list->get_component<ui::UIRect>();
    content->set_anchored_position({tools_list->item_position(k).x, 0});
    for (int i = 0; i < 3; ++i) eng::engine().frame(kDt);
    ASSERT_EQ(tools_list->selectedInstID, k);
  }
  /// The locations tab with location k in the middle.
  void select_location(int k) const {
    // Works as select_tool does, but without the wait of 50 frames after the tab opens.
    if (!locations->object()->active_self()) choose_tab(2);
    auto* content = locations_list->get_component<ui::UIRect>();
    content->set_anchored_position({locations_list->item_position(k).x, 0});
    for (int i = 0; i < 3; ++i) eng::engine().frame(kDt);
    ASSERT_EQ(locations_list->selectedLocID, k);
  }
};

// The tests read static members such as MoneyScript::intCristals and LocationsManager::locNum,
// which outlive a single test. Resetting on both sides keeps one test's coins and choices out of
// the next.
class ToolsAndLocations : public ::testing::Test {
 public:
  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }

  /// Opens the menu on a fresh app after `before` has set saved keys, then its shop; `ads`
  /// as the runner's.
  template <class F>
  Shop open(F before, const char* ads = "none") {
    // The order matters. The reset comes first because tests call open() several times in a loop;
    // the saved keys are then written before the Menu scene loads, so that the menu starts from
    // them. Keys written after the load would come too late for whatever is read at the start.
    game::reset_app();
    eng::run_config().ads_mode = ads;
    // Saved ahead of `before`, so a test can still overwrite it.
    keys::save(keys::result_gdpr, 1);
    before();
    game::register_scenes();
    eng::engine().load_scene_now(eng::engine().scenes.index_of("Menu"));
    run(2);
    // Closes the GotIt prompts one after another. Each click runs a frame, in which the next
    // prompt can appear; the loop ends as soon as none is found, and after 13 at the latest.
    for (int i = 0; i < 13 && on("GotIt"); ++i) click("GotIt");
    click("Shop");
    run(20);
    Shop s;
    MenuUI* menu = eng::engine().find_object_of_type<MenuUI>();
    s.shop = menu->shopPanel.get();
    s.tools = s.shop->get<InstrumentManager>();
    s.locations = s.shop->get_in_children<LocationsManager>(true);
    s.get_coins = s.shop->find_child("Card/ShopGetCoinsBut");
    s.tools_list = s.tools->SnapScrollingShopInstuments.get();
    for (const eng::ObjectRef& m : s.tools->instruments) s.models.push_back(m.get());
    s.locations_list = s.locations->scrollingLocations.get();
    for (const eng::ObjectRef& it : s.locations->Locations) s.items.push_back(it.get());
    return s;
  }
  Shop open() {
    return open([] {});
  }

  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  // Presses by object name and then runs one frame, so the result can be checked on the next line.
  // Tests that need two presses within one frame call click_object directly instead.
  static void click(const char* name) {
    ASSERT_TRUE(eng::input().click_object(name)) << name;
    run(1);
  }
  static bool on(const char* name) { return eng::engine().find(name) != nullptr; }
  static std::string text_of(Object* o) {
    auto* t = o ? o->get<ui::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  static bool pointing(const Shop& s) { return s.get_coins->get<eng::Animation>()->is_playing(); }
};

// What a tab shows for the item in the middle.
struct View {
  // The tables below fill this struct by position, so a change in the order of the fields changes
  // the meaning of every row.
  bool select, chosen;
  int panel;  // the price panel shown (item index), 0 for none
  bool buy, watch;
  std::string message;  // shown message, empty when hidden
  bool pointing;        // the get-coins button is animated
};

// Short marks for the tables of views below.
constexpr bool Y = true, N = false;

// EXPECT is used throughout, so one run reports all the fields that differ. The caller's
// SCOPED_TRACE says which row they belong to.
void expect_view(const View& v, const View& expected) {
  EXPECT_EQ(v.select, expected.select);
  EXPECT_EQ(v.chosen, expected.chosen);
  EXPECT_EQ(v.panel, expected.panel);
  EXPECT_EQ(v.buy, expected.buy);
  EXPECT_EQ(v.watch, expected.watch);
  EXPECT_EQ(v.message, expected.message);
  EXPECT_EQ(v.pointing, expected.pointing);
}

// Starts from an all-false, empty view and fills in what is shown. Only each object's own active
// flag is read, which is why the view can also be taken while another tab is open.
View tool_view(const Shop& s) {
  View v{};
  v.select = s.tools->SelectBut.get()->active_self();
  v.chosen = s.tools->instrSelectedImg.get()->active_self();
  // Tools 1 to 4 have a price panel, kept at index k - 1; tool 0, the fan, has none, so its view
  // keeps panel 0.
  for (int k = 1; k <= 4; ++k) {
    Object* p = s.tools->Prices[static_cast<size_t>(k - 1)].get();
    if (!p->active_self()) continue;
    // v.panel is still 0 at the first panel found, so a second visible panel trips this check.
    EXPECT_EQ(v.panel, 0) << "two price panels shown";
    v.panel = k;
    // The blower's panel is built differently: its button is the first child, and the message is
    // the panel's own text, empty once the tool can be had. It has no watch button, so watch stays
    // false.
    if (k == 3) {
      v.buy = p->child(0)->active_self();
      v.message = p->get<ui::Text>()->text;
      continue;
    }
    // The other panels end with the buy button, the watch button and the message, in that order,
    // so they are counted from the end. The first child is the video count, read by the test
    // itself.
    const int n = p->child_count();
    v.buy = p->child(n - 3)->active_self();
    v.watch = p->child(n - 2)->active_self();
    if (p->child(n - 1)->active_self()) v.message = p->child(n - 1)->get<ui::Text>()->text;
  }
  v.pointing = s.get_coins->get<eng::Animation>()->is_playing();
  return v;
}

// The rows sit on both sides of each limit: 5 videos and 85 coins for tool 1, 5 and 90 for tool 2,
// 8 and 140 for tool 4, and level 5 for tool 3. Missing videos decide the message before missing
// coins do, yet the get-coins button points whenever coins are short: with 4 videos and 10 coins
// the watch button is offered and the button points as well.
TEST_F(ToolsAndLocations, EachToolsRuleDecidesWhatTheTabOffers) {
  struct Case {
    const char* name;
    int tool, videos, coins, levels;
    bool video_ready;
    int lang;
    View expected;
  };
  const std::string loading = "VIDEO IS LOADING...", more = "YOU NEED MORE COINS!",
                    fifth = "You should unlock the 5th level !";
  // Language 0 gives these Russian texts and language 1 the English ones above.
  const std::string ru_more = "ВАМ НУЖНО БОЛЬШЕ МОНЕТ!", ru_loading = "ВИДЕО ЗАГРУЖАЕТСЯ...",
                    ru_fifth = "ВЫ ДОЛЖНЫ РАЗБЛОКИРОВАТЬ 5-Й УРОВЕНЬ !";
  // name, tool, videos, coins, levels, video ready, language; then the view: select, chosen,
  // panel, buy, watch, message, pointing.
  const Case cases[] = {
      {"the fan, chosen on a fresh store", 0, 0, 0, 1, N, 1, {N, Y, 0, N, N, "", N}},
      {"hair dryer, 4 videos, 200 coins, video ready", 1, 4, 200, 1, Y, 1, {N, N, 1, N, Y, "", N}},
      {"hair dryer, 4 videos, 200 coins, loading", 1, 4, 200, 1, N, 1, {N, N, 1, N, N, loading, N}},
      {"hair dryer, 4 videos, 10 coins, video ready", 1, 4, 10, 1, Y, 1, {N, N, 1, N, Y, "", Y}},
      {"hair dryer, 5 videos, 84 coins", 1, 5, 84, 1, Y, 1, {N, N, 1, N, N, more, Y}},
      {"hair dryer, 5 videos, 85 coins", 1, 5, 85, 1, N, 1, {N, N, 1, Y, N, "", N}},
      {"hoover, 5 videos, 89 coins", 2, 5, 89, 1, N, 1, {N, N, 2, N, N, more, Y}},
      {"hoover, 5 videos, 90 coins", 2, 5, 90, 1, N, 1, {N, N, 2, Y, N, "", N}},
      {"heat gun, 7 videos, 140 coins", 4, 7, 140, 1, Y, 1, {N, N, 4, N, Y, "", N}},
      {"heat gun, 8 videos, 139 coins", 4, 8, 139, 1, Y, 1, {N, N, 4, N, N, more, Y}},
      {"heat gun, 8 videos, 140 coins", 4, 8, 140, 1, Y, 1, {N, N, 4, Y, N, "", N}},
      {"blower, 4 levels", 3, 0, 500, 4, Y, 1, {N, N, 3, N, N, fifth, N}},
      {"blower, 5 levels", 3, 0, 0, 5, Y, 1, {N, N, 3, Y, N, "", N}},
      {"in Russian: too few coins", 1, 5, 0, 1, Y, 0, {N, N, 1, N, N, ru_more, Y}},
      {"in Russian: no video", 2, 0, 0, 1, N, 0, {N, N, 2, N, N, ru_loading, Y}},
      {"in Russian: the blower", 3, 0, 0, 1, N, 0, {N, N, 3, N, N, ru_fifth, N}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop s = open(
        [&] {
          keys::save(keys::intCristals, c.coins);
          keys::save(keys::UnlockedLevels, c.levels);
          keys::save(keys::langNum, c.lang);
          // Only the slot of the tool under test gets the row's count and the others get 0, so a
          // rule that read another tool's slot would fail. Tools 1, 2 and 4 use slots 0, 1 and 2;
          // the fan and the blower have a negative slot, which matches none.
          for (int i = 0; i < 3; ++i)
            eng::store().set_int(keys::toolsAdsWatchCount(i),
                                 i == InstrumentManager::video_slot(c.tool) ? c.videos : 0);
        },
        c.video_ready ? "instant" : "none");
    s.select_tool(c.tool);
    expect_view(tool_view(s), c.expected);
    // The name is compared with the same table in both languages, so it is expected untranslated
    // in the Russian rows too.
    EXPECT_EQ(text_of(eng::engine().find("InstrNameText")), InstrumentManager::kNames[c.tool]);
    // Tools bought with videos also show their progress: 4 videos for the hair dryer read "4/5", 7
    // for the heat gun "7/8".
    if (const int slot = InstrumentManager::video_slot(c.tool); slot >= 0) {
      EXPECT_EQ(
          text_of(s.tools->Prices[static_cast<size_t>(c.tool - 1)].get()->child(0)),
          std::to_string(c.videos) + "/" + std::to_string(InstrumentManager::kVideosNeeded[slot]));
    }
  }
}

// The amounts left follow from the prices: 85 - 85 = 0, 200 - 90 = 110 and 150 - 140 = 10. The
// blower costs nothing, so its 7 coins stay and no balance is saved.
TEST_F(ToolsAndLocations, BuyingAToolChargesItsPriceChoosesItAndColoursItAtOnce) {
  struct Case {
    const char* name;
    int tool, coins, levels;
    const char* button;
    int coins_left;
    bool balance_written;
  };
  const Case cases[] = {
      {"hair dryer with exactly 85", 1, 85, 1, "BuyTool", 0, true},
      {"hoover", 2, 200, 1, "BuyTool", 110, true},
      {"heat gun", 4, 150, 1, "BuyTool", 10, true},
      {"the blower is free", 3, 7, 5, "GetTool", 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop s = open([&] {
      keys::save(keys::UnlockedLevels, c.levels);
      eng::store().set_int(keys::intCristals, c.coins);
      // Eight videos in each slot meet the highest need, so only coins and levels matter here.
      for (int i = 0; i < 3; ++i) eng::store().set_int(keys::toolsAdsWatchCount(i), 8);
    });
    // The menu has already loaded the balance, so deleting the saved key leaves the coins in
    // memory as they are. If the key is there after the click, the purchase must have written it.
    eng::store().delete_key(keys::intCristals);  // written by the purchase only
    // A tool that is not owned is drawn in black; the same material must be white right after the
    // purchase, without the menu being opened again.
    EXPECT_EQ(s.tools->toolMats[static_cast<size_t>(c.tool)]->color, (eng::Color{0, 0, 0, 1}));
    s.select_tool(c.tool);
    click(c.button);
    EXPECT_EQ(MoneyScript::intCristals, c.coins_left);
    EXPECT_EQ(eng::store().has_key(keys::intCristals), c.balance_written);
    if (c.balance_written) {
      EXPECT_EQ(keys::load(keys::intCristals), c.coins_left);
    }
    EXPECT_EQ(InstrumentManager::instrumentNum, c.tool);
    EXPECT_EQ(keys::load(keys::instrumentNum), c.tool);
    EXPECT_EQ(eng::store().get_int(keys::boughtTool(c.tool)), 1);
    EXPECT_EQ(eng::store().has_key("bought[" + std::to_string(c.tool) + "]"), false)
        << "tools keys have no brackets";
    EXPECT_EQ(s.tools->toolMats[static_cast<size_t>(c.tool)]->color, (eng::Color{1, 1, 1, 1}));
    // Tool 2 has a second material, at index 5, which must be coloured together with its first.
    if (c.tool == 2) {
      EXPECT_EQ(s.tools->toolMats[5]->color, (eng::Color{1, 1, 1, 1}));
    }
    // The chosen mark is looked at one frame later, once the tab has had time to refresh.
    run(1);
    EXPECT_TRUE(tool_view(s).chosen);
  }
}

// Each row lacks one thing at most: one coin, one video or one level. The fan row covers a tool
// that is already owned and so has nothing to buy.
TEST_F(ToolsAndLocations, NothingIsHadWithTooFewCoinsVideosOrLevelsNorTwiceInOneFrame) {
  struct Case {
    const char* name;
    int tool, coins, videos, levels;
  };
  const Case cases[] = {
      {"hair dryer, 84 coins", 1, 84, 5, 1}, {"hair dryer, 4 videos", 1, 500, 4, 1},
      {"heat gun, 7 videos", 4, 500, 7, 1},  {"blower, 4 levels", 3, 500, 0, 4},
      {"the fan, owned", 0, 500, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop s = open([&] {
      keys::save(keys::UnlockedLevels, c.levels);
      // The balance is set both in memory and in the store, so the two agree whichever one is
      // read.
      MoneyScript::intCristals = c.coins;
      keys::save(keys::intCristals, c.coins);
      for (int i = 0; i < 3; ++i) eng::store().set_int(keys::toolsAdsWatchCount(i), c.videos);
    });
    s.select_tool(c.tool);
    EXPECT_FALSE(on("BuyTool"));
    EXPECT_FALSE(on("GetTool"));
    // The number of saved entries is compared before and after, which catches any key a refused
    // purchase might add, such as a bought mark.
    const auto before = eng::store().entries().size();
    // Called directly because the button is hidden. The manager's own check must refuse the
    // purchase, not just the missing button.
    s.tools->BuyTool();  // as if pressed anyway
    EXPECT_EQ(MoneyScript::intCristals, c.coins);
    EXPECT_EQ(InstrumentManager::instrumentNum, 0);
    // The fan is left out because it counts as owned from the start.
    EXPECT_FALSE(s.tools->owned(c.tool) && c.tool != 0);
    EXPECT_EQ(eng::store().entries().size(), before);
  }
  // Two presses of the buy button in one frame pay once.
  Shop s = open([] {
    keys::save(keys::intCristals, 200);
    eng::store().set_int(keys::toolsAdsWatchCount(0), 5);
  });
  s.select_tool(1);
  // No frame runs between the two clicks, so the button is still there for the second. One payment
  // leaves 200 - 85 = 115; a second would leave 30.
  ASSERT_TRUE(eng::input().click_object("BuyTool"));
  ASSERT_TRUE(eng::input().click_object("BuyTool"));
  run(1);
  EXPECT_EQ(MoneyScript::intCristals, 115);
}

TEST_F(ToolsAndLocations, FinishedVideosCountTowardTheMiddleToolOnly) {
  Shop s = open([] {}, "instant");
  // Tool 1 is watched twice, tool 2 once and tool 4 three times, which gives 2, 1 and 3 in slots
  // 0, 1 and 2. Uneven counts show up a reward that goes to the wrong slot.
  for (int tool : {1, 1, 2, 4, 4, 4}) {
    s.select_tool(tool);
    click("WatchTool");
    run(1);
  }
  EXPECT_EQ(InstrumentManager::toolsAdsWatchCount, (std::array<int, 3>{2, 1, 3}));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(eng::store().get_int(keys::toolsAdsWatchCount(i)),
              InstrumentManager::toolsAdsWatchCount[static_cast<size_t>(i)]);
  // The reward name is the one set for the last video, here tool 4's.
  EXPECT_EQ(AddsManagerr::RewardName, "GetHeadGun");
  EXPECT_EQ(text_of(s.tools->Prices[3].get()->child(0)), "3/8");
  // A video closed before its end counts nothing.
  s = open([] {}, "ready");
  s.select_tool(2);
  // 2.5 * 45 is 112.5, cut to 112 frames, so about two and a half seconds pass before the video is
  // asked for.
  run(static_cast<int>(2.5 * 45));
  click("WatchTool");
  // In this mode the video stays on screen until it is closed, which lets the test close it early.
  ASSERT_TRUE(eng::ads().showing());
  click("CloseVideo");
  run(10);
  EXPECT_EQ(InstrumentManager::toolsAdsWatchCount[1], 0);
}

// Two tools are owned here, the fan from the start and tool 4 through its saved key; tools 1, 2
// and 3 are not.
TEST_F(ToolsAndLocations, OwnedModelsTurnTheOthersStayDarkAndStill) {
  Shop s = open([] { eng::store().set_int(keys::boughtTool(4), 1); });
  const eng::Quat fan = s.models[0]->local_rotation(), dryer = s.models[1]->local_rotation();
  const float fan_y = s.models[0]->local_euler_angles().y;
  const float gun_y = s.models[4]->local_euler_angles().y;
  run(45);
  // 45 frames are one second, so an owned model turns about 30 degrees a second around y. The 1.5
  // degrees allowed are a little over two frames of turning.
  EXPECT_NEAR(s.models[0]->local_euler_angles().y - fan_y, 30, 1.5);
  EXPECT_NEAR(s.models[4]->local_euler_angles().y - gun_y, 30, 1.5);
  // Compared exactly, since a model that is not owned must not move at all.
  EXPECT_EQ(s.models[1]->local_rotation(), dryer);
  EXPECT_NE(s.models[0]->local_rotation(), fan);
  for (int k : {1, 2, 3})
    EXPECT_EQ(s.tools->toolMats[static_cast<size_t>(k)]->color, (eng::Color{0, 0, 0, 1}));
  // Index 5 is the second material of tool 2, which is not owned, so it is dark as well.
  EXPECT_EQ(s.tools->toolMats[5]->color, (eng::Color{0, 0, 0, 1}));
  EXPECT_EQ(s.tools->toolMats[4]->color, (eng::Color{1, 1, 1, 1}));
  // The models take their tool's material.
  for (eng::ShapeRenderer* r : s.models[2]->get_all_in_children<eng::ShapeRenderer>(true))
    EXPECT_EQ(r->material, s.tools->toolMats[2]);
  // The material itself is compared, not its colour: tools 2 and 3 are both black here, so equal
  // colours would prove nothing.
  for (eng::ShapeRenderer* r : s.models[3]->get_all_in_children<eng::ShapeRenderer>(true))
    EXPECT_EQ(r->material, s.tools->toolMats[3]) << "the blower's blades too";
}

TEST_F(ToolsAndLocations, TheTabRestsWhileAnotherTabIsShown) {
  // With no coins and no videos, tool 1 shows its price panel and makes the get-coins button
  // point, which gives the test two things to watch.
  Shop s = open([] { keys::save(keys::intCristals, 0); });
  s.select_tool(1);
  ASSERT_EQ(tool_view(s).panel, 1);
  ASSERT_TRUE(pointing(s));
  s.choose_tab(1);
  EXPECT_FALSE(pointing(s)) << "a tab switch calms the get-coins button";
  // The panel is switched off by hand as a probe. If the tools tab still refreshed itself while
  // hidden, it would switch the panel on again within the next three frames.
  s.tools->Prices[0].get()->set_active(false);
  run(3);
  EXPECT_EQ(tool_view(s).panel, 0) << "the tools tab worked while hidden";
  EXPECT_FALSE(pointing(s));
  s.choose_tab(0);
  run(1);
  EXPECT_EQ(tool_view(s).panel, 1);
}

// Owned but not chosen is the one state that offers the select button. The choice is read back
// from the store right after the click, so it must not wait for the shop to close.
TEST_F(ToolsAndLocations, ChoosingAnOwnedToolSavesItAtOnce) {
  Shop s = open([] {
    eng::store().set_int(keys::boughtTool(2), 1);
    keys::save(keys::instrumentNum, 0);
  });
  s.select_tool(2);
  EXPECT_TRUE(tool_view(s).select);
  click("SelectTool");
  EXPECT_EQ(keys::load(keys::instrumentNum), 2);
  EXPECT_TRUE(tool_view(s).chosen);
}

// A finger held on a button for a few frames, as a player presses it.
void press(const char* name) {
  // Unlike click(), which goes by name, the press is sent to the button's place on the screen and
  // held for 6 frames, about 0.13 s, before it is let go. The purchase must come through across
  // those frames and happen once.
  Object* b = eng::engine().find(name);
  ASSERT_NE(b, nullptr) << name;
  const eng::Vec2 at = b->get<ui::UIRect>()->screen_center();
  eng::input().push_press(0, at);
  for (int i = 0; i < 6; ++i) eng::engine().frame(kDt);
  eng::input().push_release(0, at);
  eng::engine().frame(kDt);
}

// Both shops draw on one balance: 300 - 90 = 210 after the hoover, then 210 - 120 = 90 after
// location 3.
TEST_F(ToolsAndLocations, AFingerHeldOnTheBuyButtonsBuys) {
  Shop s = open([] {
    keys::save(keys::intCristals, 300);
    eng::store().set_int(keys::toolsAdsWatchCount(1), 5);
  });
  s.select_tool(2);
  press("BuyTool");
  EXPECT_EQ(MoneyScript::intCristals, 210);
  EXPECT_EQ(InstrumentManager::instrumentNum, 2);
  s.select_location(3);
  press("BuyLoc");
  EXPECT_EQ(MoneyScript::intCristals, 90);
  EXPECT_EQ(LocationsManager::locNum, 3);
}

// ---- locations ----------------------------------------------------------------------------

View loc_view(const Shop& s) {
  // Reads the locations tab as tool_view reads the tools tab. Locations 1 to 4 have panels at
  // index k - 1; locations 0 and 5 have none.
  View v{};
  v.select = s.locations->SelectButton.get()->active_self();
  v.chosen = s.locations->locSelectedImg.get()->active_self();
  for (int k = 1; k <= 4; ++k) {
    Object* p = s.locations->Prices[static_cast<size_t>(k - 1)].get();
    if (!p->active_self()) continue;
    EXPECT_EQ(v.panel, 0) << "two price panels shown";
    v.panel = k;
    const int n = p->child_count();
    // Only the forest, location 4, needs videos, so its panel has a watch button between the buy
    // button and the message. In the other panels the buy button comes right before the message.
    if (k == 4) {
      v.buy = p->child(n - 3)->active_self();
      v.watch = p->child(n - 2)->active_self();
    } else {
      v.buy = p->child(n - 2)->active_self();
    }
    if (p->child(n - 1)->active_self()) v.message = p->child(n - 1)->get<ui::Text>()->text;
  }
  v.pointing = s.get_coins->get<eng::Animation>()->is_playing();
  return v;
}

// Each price is tried one coin short and exactly met: 100, 85, 120, and 110 for the forest, which
// also needs 10 videos. Until those are watched, 500 coins do not bring up its buy button.
TEST_F(ToolsAndLocations, EachLocationsRuleDecidesWhatTheTabOffers) {
  struct Case {
    const char* name;
    int loc, coins, videos;
    bool video_ready;
    View expected;
  };
  const std::string more = "YOU NEED MORE COINS!", loading = "VIDEO IS LOADING...";
  // name, location, coins, videos, video ready; then the view: select, chosen, panel, buy,
  // watch, message, pointing.
  const Case cases[] = {
      {"location 0, chosen on a fresh store", 0, 0, 0, N, {N, Y, 0, N, N, "", N}},
      {"location 5, owned from the start", 5, 0, 0, N, {Y, N, 0, N, N, "", N}},
      {"location 1, 99 coins", 1, 99, 0, N, {N, N, 1, N, N, more, Y}},
      {"location 1, 100 coins", 1, 100, 0, N, {N, N, 1, Y, N, "", N}},
      {"location 2, 84 coins", 2, 84, 0, N, {N, N, 2, N, N, more, Y}},
      {"location 2, 85 coins", 2, 85, 0, N, {N, N, 2, Y, N, "", N}},
      {"location 3, 119 coins", 3, 119, 0, N, {N, N, 3, N, N, more, Y}},
      {"location 3, 120 coins", 3, 120, 0, N, {N, N, 3, Y, N, "", N}},
      {"forest, 9 videos, 500 coins", 4, 500, 9, Y, {N, N, 4, N, Y, "", N}},
      {"forest, 9 videos, no video ready", 4, 500, 9, N, {N, N, 4, N, N, loading, N}},
      {"forest, 10 videos, 109 coins", 4, 109, 10, Y, {N, N, 4, N, N, more, Y}},
      {"forest, 10 videos, 110 coins", 4, 110, 10, Y, {N, N, 4, Y, N, "", N}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop s = open(
        [&] {
          keys::save(keys::intCristals, c.coins);
          keys::save(keys::forestLocAdsWatchCount, c.videos);
        },
        c.video_ready ? "instant" : "none");
    s.select_location(c.loc);
    expect_view(loc_view(s), c.expected);
    if (c.loc == 4) {
      EXPECT_EQ(text_of(s.locations->Prices[3].get()->child(0)), std::to_string(c.videos) + "/10");
    }
  }
}

TEST_F(ToolsAndLocations, AFreshStoreShowsTheOwnedLocationsBrightAndTheOthersLocked) {
  Shop s = open();
  s.choose_tab(2);
  // Locations 0 and 5 are owned without any saved key. For the other four the picture is tinted to
  // 20 of 255 and its first child is shown over it.
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const bool owned = k == 0 || k == 5;
    EXPECT_EQ(s.locations->owned(k), owned);
    const auto* img = s.items[static_cast<size_t>(k)]->get<ui::Image>();
    const eng::Color bright{1, 1, 1, 1}, dark = eng::Color::rgba8(20, 20, 20, 255);
    EXPECT_EQ(img->color, owned ? bright : dark);
    EXPECT_EQ(s.items[static_cast<size_t>(k)]->child(0)->active_self(), !owned);
  }
  EXPECT_EQ(LocationsManager::locNum, 0);
}

TEST_F(ToolsAndLocations, BuyingALocationChargesChoosesAndUnlocksItAtOnce) {
  struct Case {
    int loc, coins, videos, left;
  };
  // The coins left are 100 - 100 = 0, 90 - 85 = 5, 300 - 120 = 180 and 110 - 110 = 0.
  const Case cases[] = {{1, 100, 0, 0}, {2, 90, 0, 5}, {3, 300, 0, 180}, {4, 110, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loc);
    Shop s = open([&] {
      keys::save(keys::intCristals, c.coins);
      keys::save(keys::forestLocAdsWatchCount, c.videos);
    });
    s.select_location(c.loc);
    click("BuyLoc");
    EXPECT_EQ(MoneyScript::intCristals, c.left);
    EXPECT_EQ(keys::load(keys::intCristals), c.left);
    EXPECT_EQ(LocationsManager::locNum, c.loc);
    EXPECT_EQ(keys::load(keys::locNum), c.loc);
    EXPECT_EQ(eng::store().get_int(keys::BoughtLoc(c.loc)), 1);
    Object* pic = s.items[static_cast<size_t>(c.loc)];
    EXPECT_EQ(pic->get<ui::Image>()->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_FALSE(pic->child(0)->active_self());
    run(1);
    EXPECT_TRUE(loc_view(s).chosen);
    // Twice in one frame, or without the coins: nothing more.
    s.locations->BuyLoc();
    // Location 3 is the telling row: 180 coins remain, enough to pay 120 again, so only the fact
    // that it is already owned keeps the balance. In the other rows too few coins are left for a
    // second purchase.
    EXPECT_EQ(MoneyScript::intCristals, c.left);
  }
  // Too few coins: nothing changes, not even if pressed anyway.
  Shop s = open([] { keys::save(keys::intCristals, 99); });
  s.select_location(1);
  EXPECT_FALSE(on("BuyLoc"));
  s.locations->BuyLoc();
  EXPECT_EQ(MoneyScript::intCristals, 99);
  EXPECT_FALSE(eng::store().has_key(keys::BoughtLoc(1)));
  EXPECT_EQ(LocationsManager::locNum, 0);
}

// The buy button must stay hidden before each of the ten videos, even with 500 coins. After the
// tenth the watch button goes away, and buying leaves 500 - 110 = 390.
TEST_F(ToolsAndLocations, TheForestCountsFinishedVideosAndThenCanBeBought) {
  Shop s = open([] { keys::save(keys::intCristals, 500); }, "instant");
  s.select_location(4);
  for (int i = 0; i < 10; ++i) {
    // One more frame lets the tab refresh from the last reward before its buttons are checked.
    run(1);
    EXPECT_FALSE(on("BuyLoc"));
    click("WatchLoc");
    run(1);
  }
  EXPECT_EQ(LocationsManager::forestLocAdsWatchCount, 10);
  EXPECT_EQ(keys::load(keys::forestLocAdsWatchCount), 10);
  EXPECT_EQ(AddsManagerr::RewardName, "ForestLocation");
  EXPECT_FALSE(on("WatchLoc"));
  click("BuyLoc");
  EXPECT_EQ(MoneyScript::intCristals, 390);
  EXPECT_EQ(LocationsManager::locNum, 4);
}

TEST_F(ToolsAndLocations, ChoosingLocationFiveCostsNothing) {
  Shop s = open([] { keys::save(keys::intCristals, 3); });
  s.select_location(5);
  click("SelectLocation");
  EXPECT_EQ(keys::load(keys::locNum), 5);
  EXPECT_EQ(MoneyScript::intCristals, 3);
  run(1);
  EXPECT_TRUE(loc_view(s).chosen);
}

// ---- into the endless scene ---------------------------------------------------------------

TEST_F(ToolsAndLocations, TheChosenToolLocationAndWallColourFlyInTheNextEndlessRun) {
  struct Case {
    int tool, loc;
  };
  for (const Case& c : {Case{3, 2}, Case{4, 3}, Case{0, 5}, Case{2, 1}}) {
    SCOPED_TRACE(std::to_string(c.tool) + " " + std::to_string(c.loc));
    Shop s = open([&] {
      keys::save(keys::intCristals, 1000);
      keys::save(keys::UnlockedLevels, 5);
      for (int i = 0; i < 3; ++i) eng::store().set_int(keys::toolsAdsWatchCount(i), 8);
    });
    s.select_tool(c.tool);
    // The fan needs no click, being chosen from the start, and location 5 is already owned, so it
    // is selected and not bought.
    if (c.tool != 0) click(c.tool == 3 ? "GetTool" : "BuyTool");
    s.select_location(c.loc);
    if (c.loc != 5) click("BuyLoc");
    if (c.loc == 5) click("SelectLocation");
    // A later launch: the choices come back from the store.
    eng::RunConfig cfg;
    eng::reset_engine(cfg);
    // The saved choices must be loaded before the Endless scene, which sets up its tool,
    // background and wall from them.
    game::load_menu_start_values();
    game::register_scenes();
    eng::engine().scenes.load("Endless");
    run(2);
    auto* hub = eng::engine().find_object_of_type<PropellerController>();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->instrum.get(), nullptr);
    EXPECT_EQ(hub->instrum.get()->name, game::art::kToolNames[c.tool]);
    EXPECT_TRUE(hub->instrum.get()->active_in_hierarchy());
    auto* run_screen = eng::engine().find_object_of_type<GameUI>();
    ASSERT_NE(run_screen, nullptr);
    ASSERT_NE(run_screen->background(), nullptr);
    // The location number appears twice: in the name of the background's copy and as the index of
    // the wall colour. Both must follow the same choice.
    EXPECT_EQ(run_screen->background()->name, "Background" + std::to_string(c.loc) + "(Clone)");
    EXPECT_EQ(run_screen->WallMaterial->color,
              run_screen->wall_colors()[static_cast<size_t>(c.loc)]);
  }
}

// ---- previews -----------------------------------------------------------------------------

TEST_F(ToolsAndLocations, EachLocationShowsAPictureOfItsBackgroundNotASwatch) {
  Shop s = open([] { eng::store().set_int(keys::BoughtLoc(1), 1); });
  // Drawing goes to a 540 by 960 picture without a window, so that single pixels can be read back
  // after draw_frame().
  ASSERT_TRUE(eng::presentation().init_headless(540, 960));
  // Each picture in the middle in turn: 0 (the sky) and 1 (the sunset) owned, 2 locked.
  std::vector<eng::Color> means;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    s.select_location(k);
    // 30 frames are about 0.67 s. The rectangle is read only afterwards, so it has the picture's
    // enlarged size.
    run(30);  // the list has enlarged it
    eng::presentation().draw_frame();
    const eng::Rect r = s.items[static_cast<size_t>(k)]->get<ui::UIRect>()->screen_rect();
    std::set<uint32_t> colours;
    eng::Color mean{0, 0, 0, 0};
    int n = 0;
    // Samples are taken every 3 pixels, 12 pixels in from each edge, which keeps the border out of
    // the count. The picture must be more than 24 pixels wide and high, or there would be no
    // samples to divide by.
    for (float y = r.y + 12; y < r.top() - 12; y += 3)
      for (float x = r.x + 12; x < r.right() - 12; x += 3) {
        const eng::Color c = eng::presentation().pixel({x, y});
        // The three channels are packed into one number, 8 bits each, so the set counts distinct
        // colours. Red 1, green 0.5 and blue 0 become 255, 127 and 0.
        colours.insert(static_cast<uint32_t>(c.r * 255) << 16 |
                       static_cast<uint32_t>(c.g * 255) << 8 | static_cast<uint32_t>(c.b * 255));
        mean = {mean.r + c.r, mean.g + c.g, mean.b + c.b, 1};
        ++n;
      }
    mean = {mean.r / n, mean.g / n, mean.b / n, 1};
    means.push_back(mean);
    if (k < 2) {
      EXPECT_GT(colours.size(), 60u) << "a flat swatch";
    } else {
      // The dark tint of 20 of 255 adds up to about 0.24 over three channels, which leaves room
      // below 0.6 for what is drawn on top of a locked picture.
      EXPECT_LT(mean.r + mean.g + mean.b, 0.6f) << "locked, it is dark";
    }
  }
  // The sky is blue, the sunset warm.
  EXPECT_GT(means[0].b, means[0].r);
  // Comparing red with blue in the means tells the two pictures apart without fixing exact
  // colours, so small changes to the art do not break the test.
  EXPECT_GT(means[1].r, means[1].b);
  eng::presentation().shutdown();
}

}  // namespace
