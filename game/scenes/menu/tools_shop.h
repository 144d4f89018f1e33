// The tools shop in the shop's tools tab: InstrumentManager on the shop object, and in the
// tab's button row the choose button, the chosen marker and the price panels of tools 1 to
// 4, in the child order the manager reads.
//
//   const ToolsShop tools = build_tools_shop({shop_object, tabs, list, models, name, row,
//                                             get_coins});
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/scenes/menu/offer_row.h"

namespace eng::ui {
class Text;
}  // namespace eng::ui
class InstrumentManager;
class SnapScrollingShopInstuments;

namespace game::menu {

struct ToolsShopParts {
  eng::Object* shop = nullptr;  ///< the shop object: the manager and its sound source go here
  /// The shop's tabs, tools first (InstrumentManager.Panels).
  std::vector<eng::Object*> tabs;
  SnapScrollingShopInstuments* list = nullptr;
  /// The tools' display models in tool order; their renderers take the tools' materials.
  std::vector<eng::Object*> models;
  eng::ui::Text* name = nullptr;  ///< the name of the middle tool
  eng::Object* row = nullptr;     ///< the button row to fill (a rect, about 900 × 420)
  eng::Object* get_coins = nullptr;
};

/// The choose button "SelectTool", the marker "ToolChosen" and the price panels
/// "ToolPrice1" … "ToolPrice4".
using ToolsShop = ShopTab<InstrumentManager>;

/// Builds the tools shop into `p`; labels are written in the current language.
ToolsShop build_tools_shop(const ToolsShopParts& p);

}  // namespace game::menu
