// The balloon list: a horizontal list of balloon groups on a scroll view's content, kept
// within its limits, showing above it the title of the group nearest to the middle and
// tinting the shop panel with that group's colour. Runs in the physics step. The balloons
// themselves are chosen by tapping (BallonsManager).
//
// Set-up: this component sits on the scroll view's content (pivot at its centre, a child of
// the view); the view moves Unrestricted, as this keeps the content's local x within
// [width ÷ 2 − L, width ÷ 2], L the local x of xLimit. Bind the scroll view's drag callbacks
// to isScroll(true) and isScroll(false).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_view.h"

namespace eng::ui {
class Text;
}

class SnapScrollingShopBallons : public eng::Behaviour<SnapScrollingShopBallons> {
 public:
  /// Title shown above the list: the second child's text of the group nearest the middle.
  eng::Ref<eng::ui::Text> setBalltext;
  /// The scroll view.
  eng::Ref<eng::ui::ScrollView> scrollRect;
  /// An object whose local x marks the scroll limit (canvas units).
  eng::ObjectRef xLimit;
  /// The object whose position marks the middle and whose image takes the group colour.
  eng::ObjectRef shopPanel;
  /// The group panels, each with an image and, as its second child, a title text.
  std::vector<eng::ObjectRef> panels;
  /// Speed (canvas units per second) below which a released list stops gliding.
  static constexpr float kGlideStop = 400;

  void start() override;
  void fixed_update(float step) override;

  /// The scroll view's drag callbacks: true when a drag starts (inertia on), false when it
  /// ends.
  void isScroll(bool scroll);

  /// The group nearest to the middle, as of the last physics step.
  int selected_panel() const { return selectedPanel; }
  /// Whether the player is dragging the list.
  bool scrolling() const { return isScrolling; }

 private:
  eng::Ref<eng::ui::UIRect> contentRect;
  int selectedPanel = 0;
  bool isScrolling = false;
};
