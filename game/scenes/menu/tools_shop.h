// The tools shop in the shop's tools tab: InstrumentManager on the shop object, and in the
// tab's button row the choose button, the chosen marker and the price panels of tools 1 to
// 4, in the child order the manager reads.
//
//   const ToolsShop tools = build_tools_shop({shop_object, tabs, list, models, name, row,
//                                             get_coins});
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"

namespace eng::ui {
class Button;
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

struct ToolsShop {
  InstrumentManager* manager = nullptr;
  eng::ui::Button* select = nullptr;  ///< "SelectTool"
  eng::Object* chosen = nullptr;      ///< "ToolChosen"
  /// "ToolPrice1" … "ToolPrice4", element k − 1 for tool k.
  std::vector<eng::Object*> prices;
  /// The fixed labels with the entry of PricesTexts each shows.
  std::vector<std::pair<int, eng::ui::Text*>> labels;
};

/// Builds the tools shop into `p`; labels are written in the current language.
ToolsShop build_tools_shop(const ToolsShopParts& p);

}  // namespace game::menu
