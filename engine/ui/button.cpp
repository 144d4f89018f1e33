#include "engine/ui/button.h"

namespace eng::ui {

Image* Button::image() const {
  if (Image* i = target_image.get()) return i;
  return get_component<Image>();
}

void Button::set_pressed(bool on) {
  if (on == run_.pressed) return;
  run_.pressed = on;
  Object* o = object();
  if (on) {
    run_.released_scale = o->local_scale();
    run_.written_scale = run_.released_scale * pressed_scale;
    if (pressed_scale != 1) o->set_local_scale(run_.written_scale);
  } else if (pressed_scale != 1 && o->local_scale() == run_.written_scale) {
    // Only undo our own change: an animation that took the scale over keeps it.
    o->set_local_scale(run_.released_scale);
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
