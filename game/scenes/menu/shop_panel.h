// The shop panel of the menu and the new-unlock notice, each built into a frame the menu
// gives: a frame object with a UIRect (full screen or a card), switched on and off by the
// menu.
//
// The shop: a card with the coin display, the get-coins button and three tabs.
//   - "BalloonsTab": the balloon collection (BallonsManager) on a horizontal list of five
//     groups (SnapScrollingShopBallons); the display balloons are world models of the
//     layer kShopModelsLayer, drawn inside the list by a ui::WorldView.
//   - "ToolsTab": a snapping list (SnapScrollingShopInstuments) of five slots "ToolSlot0" …
//     "ToolSlot4", each carrying the world model of its tool (kit art), enlarged in the middle.
//   - "LocationsTab": a snapping list (SnapScrollingShopLocations) of six pictures
//     "LocationItem0" … "LocationItem5", each with a lock overlay as child 0.
// The tools and locations tabs leave a button row ("ToolsButtons", "LocationsButtons") and a
// name label empty for their managers.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/object.h"

class BallonsManager;
class UnlockedInfromation;
class SnapScrollingShopBallons;
class SnapScrollingShopInstuments;
class SnapScrollingShopLocations;
namespace eng {
class Camera;
namespace ui {
class Button;
class ScrollView;
class Text;
class WorldView;
}  // namespace ui
}  // namespace eng

namespace game::menu {

/// Renderer layer of the shop's world models (balloons, tools), drawn only inside the lists.
inline constexpr int kShopModelsLayer = 1;
/// Renderer layer of the notice's balloon.
inline constexpr int kNoticeModelsLayer = 2;
/// Renderer layer of the shop's tool models.
inline constexpr int kShopToolsLayer = 3;
/// World units in front of the menu camera at which the shop's models stand.
inline constexpr float kShopModelDepth = 10;

/// What the shop needs from the menu.
struct ShopDef {
  /// Called by the shop's close button (the menu's OpenPanel toggles the shop); none = the
  /// button switches the frame off.
  std::function<void()> on_close;
};

/// The parts of the built shop that other components wire to.
struct ShopPanel {
  eng::Object* root = nullptr;  ///< the frame it was built in
  BallonsManager* balloons = nullptr;
  /// The tabs, in the order of InstrumentManager.Panels: 0 tools, 1 balloons, 2 locations.
  std::array<eng::Object*, 3> tabs{};
  /// Their buttons: "ToolsTabBut", "BalloonsTabBut", "LocationsTabBut" (same order).
  std::array<eng::ui::Button*, 3> tab_buttons{};
  /// Shows tab i and hides the others (what the tab buttons call until a manager takes them).
  std::function<void(int)> choose_tab;
  /// The balloons tab's "new" badge ("NewBalloonsBadge"), for UnlockedInfromation.
  eng::Object* balloons_badge = nullptr;
  /// The shop's get-coins-for-a-video button ("ShopGetCoinsBut"), with its pulse clip.
  eng::Object* get_coins_button = nullptr;
  /// The coin count shown in the shop's header.
  eng::ui::Text* coins_text = nullptr;

  // Tools tab.
  SnapScrollingShopInstuments* tools_list = nullptr;
  eng::ui::ScrollView* tools_view = nullptr;
  /// Interface slots of the five tools ("ToolSlot0" …): the list scales these.
  std::vector<eng::Object*> tool_slots;
  /// The world tool models, one on each slot (named as the kit's tools), in tool order.
  std::vector<eng::Object*> tool_models;
  /// The tools tab's name label ("InstrNameText") and its empty button row.
  eng::ui::Text* tool_name = nullptr;
  eng::Object* tool_buttons = nullptr;

  // Locations tab.
  SnapScrollingShopLocations* locations_list = nullptr;
  eng::ui::ScrollView* locations_view = nullptr;
  /// The six pictures ("LocationItem0" …), each with its lock overlay as child 0.
  std::vector<eng::Object*> location_items;
  /// The locations tab's empty button row.
  eng::Object* location_buttons = nullptr;
};

/// Builds the shop into `frame`: its card, header and tabs, each tab filled by the page
/// fillers below; the balloons tab is shown first.
ShopPanel build_shop_panel(eng::Object* frame, const ShopDef& def = {});

// The page fillers: each fills a page (a rect about 940 × 1240 canvas units, shown while its
// tab is) of a shop whose card, tabs and close button are made elsewhere.

/// The balloon collection: the group list, the display balloons, the information panel;
/// BallonsManager and its sound source live on the page. `get_coins_button` (with an
/// Animation whose default clip draws the eye) is the button the shop points to when coins
/// are short.
BallonsManager* fill_balloons_page(eng::Object* page, eng::Object* get_coins_button);
/// The tools list with its five slots and models; fills the tools fields of `out`.
void fill_tools_page(eng::Object* page, ShopPanel& out);
/// The locations list with its six pictures; fills the locations fields of `out`.
void fill_locations_page(eng::Object* page, ShopPanel& out);

/// Builds the new-unlock notice into `frame` (the menu's unlockPan, switched off until a
/// notice is pending) and the component that fills it, which lives on the frame's parent (an
/// object that stays on, so the badges follow the counters while the notice is closed).
/// `shop_button` (the menu's shop button) gets the "new" badge "NewThingsBadge"; `shop` is
/// the built shop.
UnlockedInfromation* build_unlock_notice(eng::Object* frame, const ShopPanel& shop,
                                         eng::Object* shop_button);

/// Adds a small "new" badge at the top-right corner of `button`, switched off.
eng::Object* add_new_badge(eng::Object* button, const char* name);

}  // namespace game::menu
