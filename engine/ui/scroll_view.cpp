/*
 * Moves a content rect behind a window by dragging, gliding and springing. Drag events place the
 * content relative to where the drag started, while late_update runs the spring and the glide,
 * measures velocity and reports movement. Both ask offset_for how far the content has strayed,
 * measured in the window's local units, and both write through set_content_position. run_ carries
 * the drag start, the velocity and the last frame's position from one call to the next.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/engine.h"

namespace eng::ui {

float smooth_damp(float current, float target, float* velocity, float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * dt;
  // This fraction approximates exp(-x) without calling it. At x = 0.2 it gives 1 / 1.2211 = 0.819,
  // the same as exp(-0.2) to three places.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (*velocity + omega * change) * dt;
  *velocity = (*velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    *velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

namespace {
// How far a pull past the edge shows: less and less as it grows.
float rubber(float over, float view_size) {
  // With no window size to scale by, the pull comes back whole, so on_drag leaves the content
  // under the pointer.
  if (view_size <= 0) return over;
  // Approaches view_size but never reaches it. A pull of 100 in a window of 500 gives (1 - 1 /
  // 1.11) * 500, about 49.5.
  return (1 - 1 / (std::fabs(over) * 0.55f / view_size + 1)) * view_size *
         (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

const UIRect* ScrollView::view() const {
  if (const UIRect* v = viewport.get()) return v;
  return get_component<UIRect>();
}

bool ScrollView::view_local(Vec2 screen, Vec2* out) const {
  const UIRect* v = view();
  return v && v->screen_to_local(screen, out);
}

Vec2 ScrollView::content_position() const {
  const UIRect* c = content.get();
  return c ? c->anchored_position() : Vec2{};
}

void ScrollView::set_content_position(Vec2 p) {
  UIRect* c = content.get();
  if (!c) return;
  Vec2 now = c->anchored_position();
  // A locked axis keeps its present value, so callers can pass a full position without checking
  // the flags.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) c->set_anchored_position(p);
}

ScrollView::Bounds ScrollView::view_bounds() const {
  const UIRect* v = view();
  if (!v) return {};
  Rect r = v->rect();
  return {{r.x, r.y}, {r.right(), r.top()}};
}

ScrollView::Bounds ScrollView::content_bounds() const {
  const UIRect* c = content.get();
  const UIRect* v = view();
  if (!c || !v) return {};
  Affine2 to_view;
  if (!v->to_screen().inverse(&to_view)) return {};
  Affine2 m = to_view * c->to_screen();
  Rect r = c->rect();
  // All four corners are mapped because a rotated content can have any of them as its extreme.
  Vec2 pts[4] = {m.apply({r.x, r.y}), m.apply({r.right(), r.y}), m.apply({r.x, r.top()}),
                 m.apply({r.right(), r.top()})};
  Bounds b{pts[0], pts[0]};
  for (const Vec2& p : pts) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the window is treated as filling it, placed by its pivot.
  Bounds vb = view_bounds();
  Vec2 vs = vb.size(), cs = b.size();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = axis == 0 ? vs.x - cs.x : vs.y - cs.y;
    if (excess <= 0) continue;
    // The pivot decides which side the padding goes to. With a 600 window, 400 content and pivot
    // 1, the low edge drops by 200 and the high edge stays, so the content rests against the top
    // or right.
    float pivot = axis == 0 ? c->pivot.x : c->pivot.y;
    float& lo = axis == 0 ? b.min.x : b.min.y;
    float& hi = axis == 0 ? b.max.x : b.max.y;
    lo -= excess * pivot;
    hi += excess * (1 - pivot);
  }
  return b;
}

Vec2 ScrollView::offset_for(Vec2 delta) const {
  Vec2 off;
  if (movement_type == MovementType::Unrestricted) return off;
  Bounds cb = content_bounds(), vb = view_bounds();
  if (horizontal) {
    // A negative lo means a gap at the low edge, a positive hi one at the high edge. If the window
    // starts at 0 and the content would start at 30, lo is -30 and the content must move back 30.
    // The 0.001 margin ignores rounding noise.
    float lo = vb.min.x - (cb.min.x + delta.x);
    float hi = vb.max.x - (cb.max.x + delta.x);
    if (lo < -0.001f)
      off.x = lo;
    else if (hi > 0.001f)
      off.x = hi;
  }
  if (vertical) {
    float lo = vb.min.y - (cb.min.y + delta.y);
    float hi = vb.max.y - (cb.max.y + delta.y);
    if (lo < -0.001f)
      off.y = lo;
    else if (hi > 0.001f)
      off.y = hi;
  }
  return off;
}

Vec2 ScrollView::normalized_position() const {
  Bounds cb = content_bounds(), vb = view_bounds();
  Vec2 n;
  // hx and hy are the lengths hidden outside the window. Content 1500 wide in a 500 window hides
  // 1000, so starting 250 left of the window reads as 0.25.
  float hx = cb.size().x - vb.size().x, hy = cb.size().y - vb.size().y;
  n.x = hx > 0.001f ? (vb.min.x - cb.min.x) / hx : (vb.min.x > cb.min.x ? 1.0f : 0.0f);
  n.y = hy > 0.001f ? (vb.min.y - cb.min.y) / hy : (vb.min.y > cb.min.y ? 1.0f : 0.0f);
  return n;
}

// n is not limited to 0..1 here. An axis with nothing hidden keeps its position.
void ScrollView::set_normalized_position(Vec2 n) {
  Bounds cb = content_bounds(), vb = view_bounds();
  Vec2 p = content_position();
  float hx = cb.size().x - vb.size().x, hy = cb.size().y - vb.size().y;
  if (hx > 0) p.x += (vb.min.x - n.x * hx) - cb.min.x;
  if (hy > 0) p.y += (vb.min.y - n.y * hy) - cb.min.y;
  set_content_position(p);
}

void ScrollView::on_begin_drag(const PointerEvent& e) {
  if (!view_local(e.press_position, &run_.pointer_start)) return;
  run_.dragging = true;
  run_.velocity = {};
  run_.content_start = content_position();
  for (size_t i = 0; i < on_drag_started.size(); ++i) on_drag_started[i]();
}

void ScrollView::on_drag(const PointerEvent& e) {
  if (!run_.dragging) return;
  Vec2 local;
  if (!view_local(e.position, &local)) return;
  // Measured from the start of the drag rather than from the last event, so the damping applied
  // below does not build up from one event to the next.
  Vec2 pos = run_.content_start + (local - run_.pointer_start);
  Vec2 now = content_position();
  Vec2 off = offset_for(pos - now);
  // Brings the content back to the edge first. The elastic case then gives part of the pull back:
  // for off = -100 in a 500 window it ends about 49.5 past the edge.
  pos += off;
  if (movement_type == MovementType::Elastic) {
    Vec2 vs = view_bounds().size();
    if (off.x != 0) pos.x -= rubber(off.x, vs.x);
    if (off.y != 0) pos.y -= rubber(off.y, vs.y);
  }
  set_content_position(pos);
}

void ScrollView::on_end_drag(const PointerEvent&) {
  if (!run_.dragging) return;
  // The velocity is left as it is, because late_update glides on from it.
  run_.dragging = false;
  for (size_t i = 0; i < on_drag_ended.size(); ++i) on_drag_ended[i]();
}

void ScrollView::on_disable() {
  run_.dragging = false;
  run_.velocity = {};
  // Makes late_update take a new reference position after enabling, so a move made meanwhile
  // counts neither as velocity nor as a change.
  run_.has_prev = false;
}

void ScrollView::late_update(float) {
  if (!content.get()) return;
  float dt = engine().time.unscaled_delta_time;
  // Also guards the division by dt below.
  if (dt <= 0) return;
  Vec2 pos = content_position();
  if (!run_.has_prev) {
    run_.prev_position = pos;
    run_.has_prev = true;
  }
  Vec2 off = offset_for({});
  if (!run_.dragging && (off != Vec2{} || run_.velocity != Vec2{})) {
    float* v[2] = {&run_.velocity.x, &run_.velocity.y};
    float* p[2] = {&pos.x, &pos.y};
    const float o[2] = {off.x, off.y};
    const bool on[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
      if (!on[a]) {
        *v[a] = 0;
        continue;
      }
      // Past an edge the spring replaces the glide, starting from the current velocity. Inside,
      // the power of dt makes the decay independent of frame rate: at 0.135, a speed of 1000 falls
      // to 135 in one second.
      if (movement_type == MovementType::Elastic && o[a] != 0) {
        float speed = *v[a];
        *p[a] = smooth_damp(*p[a], *p[a] + o[a], &speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        *v[a] = speed;
      } else if (inertia) {
        *v[a] *= std::pow(deceleration_rate, dt);
        // Decay alone would never reach zero, so a speed under 1 unit per second is cut to rest.
        if (std::fabs(*v[a]) < 1) *v[a] = 0;
        *p[a] += *v[a] * dt;
      } else {
        *v[a] = 0;
      }
    }
    // offset_for expects a move relative to where the content is now, hence the subtraction.
    if (movement_type == MovementType::Clamped) pos += offset_for(pos - content_position());
    set_content_position(pos);
  }
  pos = content_position();
  if (run_.dragging && inertia) {
    Vec2 fresh = (pos - run_.prev_position) / dt;
    // Blends in about a sixth of the difference per frame at 60 frames per second, so one jerky
    // frame does not decide the glide, and holding still before release lets the speed die away.
    run_.velocity = run_.velocity + (fresh - run_.velocity) * std::min(1.0f, dt * 10);
  }
  // Comparing with the last frame also catches moves made by on_drag or by outside callers, and
  // reports them once per frame.
  if (pos != run_.prev_position) {
    Vec2 n = normalized_position();
    for (size_t i = 0; i < on_value_changed.size(); ++i) on_value_changed[i](n);
  }
  // pos was read before the handlers ran, so a move made by one of them is reported on the next
  // frame.
  run_.prev_position = pos;
}

}  // namespace eng::ui
