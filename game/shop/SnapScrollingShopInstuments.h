// The tools list: a horizontal list on a scroll view's content that snaps one item into the
// middle, enlarges the items near it and reports the middle item's index (selectedInstID),
// which the tools tab's buttons act on. Runs in the physics step.
//
// Set-up: this component sits on the scroll view's content (a UIRect whose anchored x is 0
// when item 0 is in the middle); the items are children of the content. Bind the scroll
// view's drag callbacks to Scrolling(true) and Scrolling(false). The list starts on the
// chosen tool (InstrumentManager.instrumentNum) each time it is shown and searches the
// middle item from 1 second after it was first shown.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/shop/snap_list.h"

class SnapScrollingShopInstuments : public SnapList<SnapScrollingShopInstuments> {
 public:
  /// Number of items.
  int instrCount = 5;
  /// Horizontal spacing of the items, canvas units: item i stands this far right of i − 1.
  float instrPanOffset = 300;
  /// Target scale of an item = instrScaleOffset ÷ its distance from the middle (canvas
  /// units), kept within [0.85, 2.5].
  float instrScaleOffset = 300;
  /// The items (the tool display slots), in tool order.
  std::vector<eng::ObjectRef> instuments;
  /// Index of the item in the middle; read by the tools tab.
  int selectedInstID = 0;

  void start() override;
  void on_enable() override;
  void fixed_update(float step) override;

  /// Waits 1 second, then lets the list search the middle item.
  eng::Routine searchNearest();

  /// Content position that centres item i (its negated local position).
  eng::Vec3 item_position(int i) const;
  /// Whether the middle item is being searched (false until 1 second after first shown).
  bool searching() const { return canSearch; }

 private:
  std::vector<eng::Vec3> instrPos;
  std::vector<eng::Vec3> instrScale;
  bool canSearch = false;
};
