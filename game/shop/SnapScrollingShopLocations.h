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
#include "engine/ui/rect.h"

class SnapScrollingShopLocations : public eng::Behaviour<SnapScrollingShopLocations> {
 public:
  /// Number of items.
  int locCount = 6;
  /// Target scale of an item = locScaleOffset ÷ its distance from the middle (canvas
  /// units), kept within [0.75, 1.2].
  float locScaleOffset = 300;
  /// Snapping rate toward the middle item, per second.
  float snapSpeed = 10;
  /// Scaling rate, per second.
  float scaleSpeed = 10;
  /// The items (the location pictures), in location order.
  std::vector<eng::ObjectRef> Locations;
  /// Anchored y the content is held at while it snaps (canvas units).
  float contentY = 0;
  /// Index of the item in the middle; read by the locations tab.
  int selectedLocID = 0;

  void start() override;
  void fixed_update(float step) override;

  /// The scroll view's drag callbacks: true when a drag starts, false when it ends.
  void Scrolling(bool scroll);

  /// Content position that centres item i (its negated local position).
  eng::Vec2 item_position(int i) const;
  /// Whether the player is dragging the list.
  bool scrolling() const { return isScrolling; }

 private:
  std::vector<eng::Vec2> locPos;
  std::vector<eng::Vec2> locScale;
  eng::Ref<eng::ui::UIRect> contentRect;
  eng::Vec2 contentVector;
  bool isScrolling = false;
  float distance = 0;
};
