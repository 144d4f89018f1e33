// What fills the menu's shop card and its new-unlock notice (the frames are the menu's own,
// game/scenes/menu/shop_frames.cpp):
//   - the header: the coins and the get-coins button over the ends of the card's title band;
//   - "BalloonsPage": the balloon collection (BallonsManager) on a horizontal list of five
//     groups (SnapScrollingShopBallons); the display balloons are world models of the
//     layer kShopModelsLayer, drawn inside the list by a ui::WorldView;
//   - "ToolsPage": a snapping list (SnapScrollingShopInstuments) of five slots "ToolSlot0" …
//     "ToolSlot4", each carrying the world model of its tool (kit art), enlarged in the middle;
//   - "LocPan": a snapping list (SnapScrollingShopLocations) of six pictures "LocationItem0" …
//     "LocationItem5", each with a lock overlay as child 0;
//   - the notice: the announced balloon, "GotIt", UnlockedInfromation and the "new" badges.
// The tools and locations tabs leave a button row ("ToolsButtons", "LocationsButtons") and a
// name label empty for their managers.
#pragma once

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

/// The parts of the filled shop pages that the tabs' managers wire to.
struct ShopPanel {
  BallonsManager* balloons = nullptr;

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

/// The shop card's own coins and get-coins button, over the ends of its title band.
struct ShopHeader {
  /// The coin count ("ShopCoins/Count"), showing MoneyScript.intCristals every frame.
  eng::ui::Text* coins_text = nullptr;
  /// "ShopGetCoinsBut": 12 coins for a video (AdsUICtrl), with the pulse clip "pulse" that
  /// the shop plays while it urges coins.
  eng::Object* get_coins_button = nullptr;
};

/// Adds the coins and the get-coins button to the shop `card` (about 1000 wide).
ShopHeader add_shop_header(eng::Object* card);

// The page fillers: each fills a page (a rect about 940 × 1240 canvas units, shown while its
// tab is) of the shop card.

/// The balloon collection: the group list, the display balloons, the information panel;
/// BallonsManager and its sound source live on the page. `get_coins_button` (with an
/// Animation whose default clip draws the eye) is the button the shop points to when coins
/// are short.
BallonsManager* fill_balloons_page(eng::Object* page, eng::Object* get_coins_button);
/// The tools list with its five slots and models; fills the tools fields of `out`.
void fill_tools_page(eng::Object* page, ShopPanel& out);
/// The locations list with its six pictures; fills the locations fields of `out`.
void fill_locations_page(eng::Object* page, ShopPanel& out);

/// Fills the new-unlock notice `panel` (its `card` with a "NoticeBadge", its text and its
/// button row): the announced balloon over the badge, the button "GotIt", and the component
/// UnlockedInfromation, which lives on the panel's parent (an object that stays on, so the
/// badges follow the counters while the notice is closed). The "new" badges go on
/// `balloons_tab` ("NewBalloonsBadge") and `shop_button` ("NewThingsBadge").
UnlockedInfromation* fill_unlock_notice(eng::Object* panel, eng::Object* card,
                                        eng::ui::Text* informText, eng::Object* buttons,
                                        BallonsManager* shop, eng::Object* balloons_tab,
                                        eng::Object* shop_button);

/// Adds a small "new" badge at the top-right corner of `button`, switched off.
eng::Object* add_new_badge(eng::Object* button, const char* name);

}  // namespace game::menu
