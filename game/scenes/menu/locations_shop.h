// The locations shop in the shop's locations tab: LocationsManager on the tab, a preview of
// each location's background on its list item, and in the tab's button row the choose
// button, the chosen marker and the price panels of locations 1 to 4, in the child order the
// manager reads.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/scenes/menu/offer_row.h"

class InstrumentManager;
class LocationsManager;
class SnapScrollingShopLocations;

namespace game::menu {

struct LocationsShopParts {
  eng::Object* tab = nullptr;          ///< the locations tab: the manager goes here
  InstrumentManager* tools = nullptr;  ///< for the shop's sound source and clicks
  SnapScrollingShopLocations* list = nullptr;
  /// The six list items (images, each with its lock overlay as child 0), in location order;
  /// each gets its location's preview.
  std::vector<eng::Object*> items;
  eng::Object* row = nullptr;  ///< the button row to fill (a rect, about 900 × 360)
  eng::Object* get_coins = nullptr;
};

/// The choose button "SelectLocation", the marker "LocationChosen" and the price panels
/// "LocPrice1" … "LocPrice4".
using LocationsShop = ShopTab<LocationsManager>;

/// Builds the locations shop into `p`; labels are written in the current language.
LocationsShop build_locations_shop(const LocationsShopParts& p);

}  // namespace game::menu
