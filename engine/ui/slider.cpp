/*
 * Converts a screen point to a value along the slider's rect and shows that value through the
 * anchors of the fill and the handle. Presses and drags go through value_at to set_value, which
 * updates the visuals before it calls the listeners, so they see a finished state.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace eng::ui {

float Slider::clamp_value(float v) const {
  // Sorted because min_value may be above max_value, for a slider that counts down.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = clampf(v, lo, hi);
  if (whole_numbers) v = std::round(v);
  return v;
}

void Slider::set_value(float v) {
  v = clamp_value(v);
  // Stops here on an equal value, so a listener that sets the same value again does not loop.
  if (v == value_) return;
  value_ = v;
  update_visuals();
  for (size_t i = 0; i < on_value_changed.size(); ++i) on_value_changed[i](value_);
}

void Slider::set_value_without_notify(float v) {
  value_ = clamp_value(v);
  update_visuals();
}

float Slider::normalized_value() const {
  if (max_value == min_value) return 0;
  // Works for a reversed range too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
  return clampf((value_ - min_value) / (max_value - min_value), 0, 1);
}

void Slider::set_normalized_value(float t) {
  set_value(lerpf(min_value, max_value, clampf(t, 0, 1)));
}

float Slider::value_at(Vec2 screen) const {
  const UIRect* r = get_component<UIRect>();
  Vec2 local;
  // Without a usable rect the current value is returned, so set_value changes nothing.
  if (!r || !r->screen_to_local(screen, &local)) return value_;
  Rect b = r->rect();
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight:
      t = b.w > 0 ? (local.x - b.x) / b.w : 0;
      break;
    case SliderDirection::RightToLeft:
      t = b.w > 0 ? (b.right() - local.x) / b.w : 0;
      break;
    case SliderDirection::BottomToTop:
      t = b.h > 0 ? (local.y - b.y) / b.h : 0;
      break;
    case SliderDirection::TopToBottom:
      t = b.h > 0 ? (b.top() - local.y) / b.h : 0;
      break;
  }
  return clamp_value(lerpf(min_value, max_value, clampf(t, 0, 1)));
}

void Slider::on_pointer_down(const PointerEvent& e) {
  if (interactable) set_value(value_at(e.position));
}

void Slider::on_drag(const PointerEvent& e) {
  if (interactable) set_value(value_at(e.position));
}

void Slider::update_visuals() {
  float n = normalized_value();
  bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reverse =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (UIRect* f = fill_rect.get()) {
    if (horizontal) {
      // A reversed fill grows from the far end: at n = 0.25 it spans 0.75 to 1.
      f->anchor_min.x = reverse ? 1 - n : 0;
      f->anchor_max.x = reverse ? 1 : n;
    } else {
      f->anchor_min.y = reverse ? 1 - n : 0;
      f->anchor_max.y = reverse ? 1 : n;
    }
    // The anchors were written directly, so the rect has to be laid out again to follow them.
    if (f->object()->parent()) f->sync_to_parent();
  }
  if (UIRect* h = handle_rect.get()) {
    float at = reverse ? 1 - n : n;
    if (horizontal)
      h->anchor_min.x = h->anchor_max.x = at;
    else
      h->anchor_min.y = h->anchor_max.y = at;
    if (h->object()->parent()) h->sync_to_parent();
  }
}

}  // namespace eng::ui
