// Anchored interface rectangles and the 2D maps from their space to the screen.
//
// Units: canvas units (the canvas reference is 1080 × 1920) inside a canvas, screen pixels
// (origin bottom-left, y up) outside. Positions live in the object's transform as in the
// world: an interface object's local position is its pivot relative to its parent's pivot,
// so object->position() of a widget is its pivot in screen pixels.
//
// Sections: Affine2 | UIRect
#pragma once

#include "engine/core/object.h"
#include "engine/render/painter.h"

namespace eng::ui {

// ---------------------------------------------------------------------------------------
/// 2D affine map p' = [a c; b d] p + (e, f).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  /// False (and identity) when the map squashes space flat (a zero scale).
  bool inverse(Affine2* out) const;
  Affine2 operator*(const Affine2& o) const;  ///< this after o
  /// The map of an object's local transform (position, rotation, scale) seen in the plane.
  static Affine2 of_local(const Object* o);
  /// Local space of `o` to world space (screen pixels for interface objects).
  static Affine2 of_world(const Object* o);
  /// Axis-aligned bounds of a rectangle after this map.
  Rect bounds(const Rect& r) const;
};

// ---------------------------------------------------------------------------------------
/// Rectangle laid out inside its parent's rectangle by anchors, pivot and size.
///
/// size = (anchor_max − anchor_min) × parent size + size_delta. The anchored position is the
/// pivot's offset from the anchor point (the anchors' rectangle sampled at the pivot). When
/// the parent's size changes, the anchored position is kept.
class UIRect : public Behaviour<UIRect> {
 public:
  Vec2 anchor_min{0.5f, 0.5f};  ///< fraction of the parent rect
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};     ///< fraction of this rect
  Vec2 size_delta{100, 100};  ///< canvas units added to the anchors' spread
  /// Children are drawn and hit only inside this rect (scroll view windows).
  bool clip_children = false;

  UIRect() = default;
  UIRect(const UIRect& o) = default;

  Vec2 anchored_position() const;
  /// Moves the pivot to `p` from the anchor point (canvas units).
  void set_anchored_position(Vec2 p);
  /// Size in canvas units.
  Vec2 size() const;
  /// Sets size_delta so that size() becomes `s` with the current anchors and parent.
  void set_size(Vec2 s);
  float width() const { return size().x; }
  float height() const { return size().y; }
  /// Own rect in local units, relative to the pivot (x, y = bottom-left corner).
  Rect rect() const;
  /// Anchors spanning the parent with the given insets (canvas units) from each edge.
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  /// Anchors, pivot and anchored position in one call (fixed size).
  void place(Vec2 anchor, Vec2 anchored_position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

  /// Local units to screen pixels.
  Affine2 to_screen() const { return Affine2::of_world(object()); }
  /// Axis-aligned bounds of this rect on screen.
  Rect screen_rect() const;
  /// The screen point in local units; false if the rect is squashed to nothing.
  bool screen_to_local(Vec2 screen, Vec2* local) const;
  bool contains_screen_point(Vec2 screen) const;
  /// Centre of the rect on screen.
  Vec2 screen_center() const;

  /// Keeps the anchored position when the parent's rect has changed (layout pass).
  void sync_to_parent();

 private:
  Vec2 anchor_point() const;  // anchor reference point in the parent's local units
  mutable Vec2 ref_;          // anchor point when last laid out
  mutable bool has_ref_ = false;
};

/// The parent's rect in its local units, or an empty rect at its origin when the parent has
/// no UIRect.
Rect parent_rect(const Object* o);

}  // namespace eng::ui
