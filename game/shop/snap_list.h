// What the tools and locations lists share: a horizontal list on a scroll view's content
// that, once the player lets go, glides so that its middle item stands in the middle. Each
// list finds its own middle item and scales its items; this holds the content, the drag
// state and the glide.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect.h"
#include "game/shop/snap_smoothing.h"

template <class Derived>
class SnapList : public eng::Behaviour<Derived> {
 public:
  /// Snapping rate toward the middle item, per second (fraction of the way per second).
  float snapSpeed = 10;
  /// Scaling rate, per second.
  float scaleSpeed = 10;
  /// Anchored y the content is held at while it snaps (canvas units).
  float contentY = 0;

  /// The scroll view's drag callbacks: true when a drag starts, false when it ends.
  void Scrolling(bool scroll) { isScrolling = scroll; }
  /// Whether the player is dragging the list.
  bool scrolling() const { return isScrolling; }

 protected:
  /// Released, the content at x glides toward x `to` (the middle item's place).
  void glide(eng::ui::UIRect* content, float x, float to, float step) {
    if (isScrolling) return;
    contentVector = {snap::smooth(x, to, snapSpeed * step), contentY};
    content->set_anchored_position(contentVector);
  }

  eng::Ref<eng::ui::UIRect> contentRect;
  eng::Vec2 contentVector;
  bool isScrolling = false;
  float distance = 0;
};
