// Sliders: a value in a range set by pressing or dragging along the widget's rect.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace eng::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour<Slider> {
 public:
  float min_value = 0;
  float max_value = 1;
  /// Values are rounded to whole numbers.
  bool whole_numbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  bool interactable = true;
  /// Stretched from the start of the range to the value (anchors are set).
  Ref<UIRect> fill_rect;
  /// Placed at the value (its anchors along the direction are set).
  Ref<UIRect> handle_rect;
  /// Called with the new value whenever it changes, by the player or by set_value.
  std::vector<std::function<void(float)>> on_value_changed;

  Slider() = default;
  Slider(const Slider& o) = default;

  float value() const { return value_; }
  /// Clamps (and rounds) `v`; calls on_value_changed if the value changed.
  void set_value(float v);
  void set_value_without_notify(float v);
  float normalized_value() const;
  void set_normalized_value(float t);
  /// Value the slider takes for a screen point on it.
  float value_at(Vec2 screen) const;

  bool handles_pointer() const override { return true; }
  void on_pointer_down(const PointerEvent& e) override;
  void on_drag(const PointerEvent& e) override;
  void awake() override { update_visuals(); }

  /// Moves the fill and the handle to the current value.
  void update_visuals();

 private:
  float clamp_value(float v) const;
  float value_ = 0;
};

}  // namespace eng::ui
