// Scroll views: a content rect dragged inside a viewport, with velocity, inertia and bounds.
//
// Positions and velocity are in the content's anchored-position units (canvas units for a
// content at scale 1). Movement runs in real time, so a list still glides while the game's
// speed factor is tiny.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/fresh_on_copy.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace eng::ui {

enum class MovementType {
  Unrestricted,  ///< content goes anywhere
  Elastic,       ///< may be pulled past the edges, springs back when let go
  Clamped,       ///< never leaves the bounds
};

class ScrollView : public Behaviour<ScrollView>, public PointerRole {
 public:
  Ref<UIRect> content;
  /// Window the content is seen through; empty = this object's rect.
  Ref<UIRect> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movement_type = MovementType::Elastic;
  float elasticity = 0.1f;  ///< seconds the spring takes, roughly
  bool inertia = true;
  /// Fraction of the velocity left after one second of gliding.
  float deceleration_rate = 0.135f;
  /// Called with the normalized position whenever the content moved.
  std::vector<std::function<void(Vec2)>> on_value_changed;
  std::vector<std::function<void()>> on_drag_started;
  std::vector<std::function<void()>> on_drag_ended;

  bool dragging() const { return run_.dragging; }
  /// Units per second; written by drags and gliding. A copy starts at rest.
  Vec2 velocity() const { return run_.velocity; }
  void set_velocity(Vec2 v) { run_.velocity = v; }
  /// Content's anchored position.
  Vec2 content_position() const;
  void set_content_position(Vec2 p);
  /// 0..1 per axis: 0 = content's left (bottom) edge at the viewport's, 1 = right (top).
  Vec2 normalized_position() const;
  void set_normalized_position(Vec2 n);
  void stop_movement() { run_.velocity = {}; }

  bool handles_pointer() const override { return true; }
  bool takes_press() const override { return false; }
  void on_begin_drag(const PointerEvent& e) override;
  void on_drag(const PointerEvent& e) override;
  void on_end_drag(const PointerEvent& e) override;
  void on_disable() override;
  void late_update(float dt) override;

  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  /// Viewport rect in the viewport's own units.
  Bounds view_bounds() const;
  /// Content rect in the viewport's units (grown to the viewport's size if smaller).
  Bounds content_bounds() const;
  /// How far the content would have to move to be back inside, if moved by `delta`.
  Vec2 offset_for(Vec2 delta) const;

 private:
  const UIRect* view() const;
  bool view_local(Vec2 screen, Vec2* out) const;
  // Run-time state: a copy takes the settings above and starts at rest.
  struct Run {
    Vec2 velocity;
    bool dragging = false;
    Vec2 pointer_start;
    Vec2 content_start;
    Vec2 prev_position;
    bool has_prev = false;
  };
  FreshOnCopy<Run> run_;
};

/// Critically damped spring: moves `current` toward `target`, updating `velocity` (per second).
float smooth_damp(float current, float target, float* velocity, float smooth_time, float dt);

}  // namespace eng::ui
