// The locations list: a horizontal list on a scroll view's content that snaps one item into
// the middle, enlarges the items near it and reports the middle item's index (selectedLocID),
// which the locations tab's buttons act on. Runs in the physics step; searches the middle
// item from the first step and starts on location 0 at every menu start.
//
// Set-up: this component sits on the scroll view's content (a UIRect whose anchored x is 0
// when item 0 is in the middle); the items are children of the content, placed by the
// builder. Bind the scroll view's drag callbacks to Scrolling(true) and Scrolling(false).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/shop/snap_list.h"

class SnapScrollingShopLocations : public SnapList<SnapScrollingShopLocations> {
 public:
  /// Number of items.
  int locCount = 6;
  /// Target scale of an item = locScaleOffset ÷ its distance from the middle (canvas
  /// units), kept within [0.75, 1.2].
  float locScaleOffset = 300;
  /// The items (the location pictures), in location order.
  std::vector<eng::ObjectRef> Locations;
  /// Index of the item in the middle; read by the locations tab.
  int selectedLocID = 0;

  void start() override;
  void fixed_update(float step) override;

  /// Content position that centres item i (its negated local position).
  eng::Vec2 item_position(int i) const;

 private:
  std::vector<eng::Vec2> locPos;
  std::vector<eng::Vec2> locScale;
};
