#include "engine/ui/button.h"

namespace eng::ui {

Image* Button::image() const {
  if (Image* i = target_image.get()) return i;
  return get_component<Image>();
}

void Button::set_pressed(bool on) {
  if (on == pressed_) return;
  pressed_ = on;
  Object* o = object();
  if (on) {
    released_scale_ = o->local_scale();
    written_scale_ = released_scale_ * pressed_scale;
    if (pressed_scale != 1) o->set_local_scale(written_scale_);
  } else if (pressed_scale != 1 && o->local_scale() == written_scale_) {
    // Only undo our own change: an animation that took the scale over keeps it.
    o->set_local_scale(released_scale_);
  }
  if (Image* img = image()) img->state_tint = on ? pressed_tint : Color{1, 1, 1, 1};
}

void Button::click() {
  if (!interactable || !is_active_and_enabled()) return;
  // Index loop: a handler may add handlers.
  for (size_t i = 0; i < on_click.size(); ++i) on_click[i]();
}

void Button::on_pointer_down(const PointerEvent&) {
  if (interactable) set_pressed(true);
}

void Button::on_pointer_up(const PointerEvent&) { set_pressed(false); }

void Button::on_pointer_click(const PointerEvent&) { click(); }

void Button::on_disable() { set_pressed(false); }

}  // namespace eng::ui
