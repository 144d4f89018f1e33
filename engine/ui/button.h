// Buttons (press feedback and click callbacks) and plain pointer hooks for any widget.
//
// Callbacks are copied with their component when a template is copied; a callback that
// captured a pointer keeps pointing at what it captured.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/fresh_on_copy.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace eng::ui {

/// Clickable widget. Takes presses, not drags, so a drag that starts on it moves the scroll
/// view around it. While pressed its object is scaled by pressed_scale and its image
/// tinted by pressed_tint.
class Button : public Behaviour<Button>, public PointerRole {
 public:
  bool interactable = true;
  float pressed_scale = 0.94f;                 ///< 1 = no scale feedback
  Color pressed_tint{0.82f, 0.82f, 0.82f, 1};  ///< white = no tint feedback
  /// Image tinted while pressed; empty = this object's Image.
  Ref<Image> target_image;
  std::vector<std::function<void()>> on_click;

  bool pressed() const { return run_.pressed; }
  /// Runs the click callbacks if interactable (also what a tap does).
  void click();

  bool handles_pointer() const override { return true; }
  bool takes_drag() const override { return false; }
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;
  void on_pointer_click(const PointerEvent& e) override;
  void on_disable() override;

 private:
  void set_pressed(bool on);
  Image* image() const;
  // Run-time state: a copy takes the settings above and starts released.
  struct Run {
    bool pressed = false;
    Vec3 released_scale;
    Vec3 written_scale;
  };
  FreshOnCopy<Run> run_;
};

/// Callbacks for the pointer events of its widget. Takes presses only when it has a press
/// callback and drags only when it has a drag callback, so it never steals what it ignores.
class PointerHooks : public Behaviour<PointerHooks>, public PointerRole {
 public:
  using Fn = std::function<void(const PointerEvent&)>;
  std::vector<Fn> down, up, click, begin_drag, drag, end_drag;

  bool handles_pointer() const override { return true; }
  bool takes_press() const override { return !down.empty() || !up.empty() || !click.empty(); }
  bool takes_drag() const override {
    return !begin_drag.empty() || !drag.empty() || !end_drag.empty();
  }
  void on_pointer_down(const PointerEvent& e) override { run(down, e); }
  void on_pointer_up(const PointerEvent& e) override { run(up, e); }
  void on_pointer_click(const PointerEvent& e) override { run(click, e); }
  void on_begin_drag(const PointerEvent& e) override { run(begin_drag, e); }
  void on_drag(const PointerEvent& e) override { run(drag, e); }
  void on_end_drag(const PointerEvent& e) override { run(end_drag, e); }

 private:
  static void run(const std::vector<Fn>& fns, const PointerEvent& e) {
    for (size_t i = 0; i < fns.size(); ++i) fns[i](e);
  }
};

}  // namespace eng::ui
