/*
 * Turns anchors, pivot and size into rectangles, and object transforms into 2D maps to the screen.
 * Sizes aren't cached: size() asks parent_rect(), which asks the parent's rect(), and so on up
 * until a parent has no UIRect. The position is stored in the object's transform, and ref_
 * remembers the anchor point it was set against, so sync_to_parent() can shift it when that point
 * moves. Screen queries multiply the local maps up to the root and invert the result for hit
 * tests.
 */
#include "engine/ui/rect.h"

#include <cmath>

#include "engine/render/mapped_bounds.h"

namespace eng::ui {

// ---------------------------------------------------------------------------------------
bool Affine2::inverse(Affine2* out) const {
  float det = determinant();
  // NaN fails the < comparison, so isfinite is what catches it.
  if (std::fabs(det) < 1e-12f || !std::isfinite(det)) {
    *out = Affine2{};
    return false;
  }
  float inv = 1.0f / det;
  Affine2 r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // Uses the inverted linear part from the lines above, so it must come after them.
  r.e = -(r.a * e + r.c * f);
  r.f = -(r.b * e + r.d * f);
  *out = r;
  return true;
}

Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.e = a * o.e + c * o.f + e;
  r.f = b * o.e + d * o.f + f;
  return r;
}

Affine2 Affine2::of_local(const Object* o) {
  Affine2 m;
  if (!o) return m;
  Vec3 s = o->local_scale();
  Quat q = o->local_rotation();
  // Dropping z flattens the turned axes onto the plane: scale 1 turned 60° about y gives a = 0.5.
  Vec3 ax = q * Vec3{s.x, 0, 0};
  Vec3 ay = q * Vec3{0, s.y, 0};
  Vec3 p = o->local_position();
  m.a = ax.x;
  m.b = ax.y;
  m.c = ay.x;
  m.d = ay.y;
  m.e = p.x;
  m.f = p.y;
  return m;
}

Affine2 Affine2::of_world(const Object* o) {
  Affine2 m = of_local(o);
  for (const Object* p = o ? o->parent() : nullptr; p; p = p->parent()) m = of_local(p) * m;
  return m;
}

// ---------------------------------------------------------------------------------------
Rect parent_rect(const Object* o) {
  const Object* p = o ? o->parent() : nullptr;
  if (!p) return {};
  if (const UIRect* r = p->get<UIRect>()) return r->rect();
  return {};
}

Vec2 UIRect::size() const {
  Rect pr = parent_rect(object());
  return {(anchor_max.x - anchor_min.x) * pr.w + size_delta.x,
          (anchor_max.y - anchor_min.y) * pr.h + size_delta.y};
}

void UIRect::set_size(Vec2 s) {
  Rect pr = parent_rect(object());
  // Solves size() for size_delta: anchors 0 to 1 in a 1080 wide parent with s.x = 1000 give -80.
  size_delta = {s.x - (anchor_max.x - anchor_min.x) * pr.w,
                s.y - (anchor_max.y - anchor_min.y) * pr.h};
}

Rect UIRect::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 UIRect::anchor_point() const {
  Rect pr = parent_rect(object());
  return {pr.x + pr.w * lerpf(anchor_min.x, anchor_max.x, pivot.x),
          pr.y + pr.h * lerpf(anchor_min.y, anchor_max.y, pivot.y)};
}

Vec2 UIRect::anchored_position() const {
  Vec3 lp = object()->local_position();
  // Until first laid out, the local position is read as the anchored position.
  if (!has_ref_) return {lp.x, lp.y};
  return Vec2{lp.x, lp.y} - ref_;
}

void UIRect::set_anchored_position(Vec2 p) {
  ref_ = anchor_point();
  has_ref_ = true;
  Vec3 lp = object()->local_position();
  object()->set_local_position({ref_.x + p.x, ref_.y + p.y, lp.z});
}

// Example: the anchor point moves from 500 to 600, so a local x of 450 becomes 550 and the
// anchored x stays -50. On the first call the local position is itself the offset, so the whole
// anchor point is added.
void UIRect::sync_to_parent() {
  Vec2 now = anchor_point();
  if (!has_ref_) {
    Vec3 lp = object()->local_position();
    object()->set_local_position({now.x + lp.x, now.y + lp.y, lp.z});
  } else if (now != ref_) {
    Vec3 lp = object()->local_position();
    object()->set_local_position({lp.x + now.x - ref_.x, lp.y + now.y - ref_.y, lp.z});
  }
  ref_ = now;
  has_ref_ = true;
}

void UIRect::stretch(float left, float bottom, float right, float top) {
  anchor_min = {0, 0};
  anchor_max = {1, 1};
  size_delta = {-(left + right), -(bottom + top)};
  // Pivot offset from the anchors' centre keeps the insets exact for any pivot.
  set_anchored_position({lerpf(left, -right, pivot.x), lerpf(bottom, -top, pivot.y)});
}

void UIRect::place(Vec2 anchor, Vec2 pos, Vec2 s, Vec2 pv) {
  anchor_min = anchor_max = anchor;
  pivot = pv;
  size_delta = s;
  // Comes last because anchor_point() reads the anchors and pivot set above.
  set_anchored_position(pos);
}

Rect Affine2::bounds(const Rect& r) const {
  const auto [x0, y0, x1, y1] = mapped_bounds(r, [this](Vec2 p) { return apply(p); });
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect UIRect::screen_rect() const { return to_screen().bounds(rect()); }

bool UIRect::screen_to_local(Vec2 screen, Vec2* local) const {
  Affine2 inv;
  if (!to_screen().inverse(&inv)) return false;
  *local = inv.apply(screen);
  return true;
}

bool UIRect::contains_screen_point(Vec2 screen) const {
  Vec2 l;
  // Tested in local units, so a rotated rect is hit by its true shape, not its screen bounds.
  return screen_to_local(screen, &l) && rect().contains(l);
}

Vec2 UIRect::screen_center() const { return to_screen().apply(rect().center()); }

}  // namespace eng::ui
