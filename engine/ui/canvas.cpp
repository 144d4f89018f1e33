// Sections: scaling | Canvas | registry | layout | hit-testing | drawing
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/alpha.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"

namespace eng::ui {

// ---------------------------------------------------------------------------------------
// Scaling
float canvas_scale(Vec2 s, Vec2 ref, ScaleMode mode, float match) {
  // A zero or negative size would give log2 no finite answer or refresh() a useless divisor, so
  // such input counts as unscaled.
  if (ref.x <= 0 || ref.y <= 0 || s.x <= 0 || s.y <= 0) return 1;
  float sw = s.x / ref.x, sh = s.y / ref.y;
  switch (mode) {
    case ScaleMode::Fit:
      return std::min(sw, sh);
    case ScaleMode::MatchWidthOrHeight: {
      float m = clampf(match, 0, 1);
      // Averaging the logarithms makes opposite ratios cancel: with sw = 2, sh = 0.5 and m = 0.5
      // they are 1 and −1, the middle is 0 and the scale 1, where a plain average would give 1.25.
      return std::exp2(lerpf(std::log2(sw), std::log2(sh), m));
    }
    case ScaleMode::ConstantPixelSize:
      return 1;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------
// Registry
namespace {
// The pointer is not owned, so a canvas must leave the registry before it dies. The serial grows
// with each switching on and settles equal sort orders.
struct Entry {
  Canvas* canvas;
  uint64_t serial;
};
std::vector<Entry>& registry() {
  static std::vector<Entry> r;
  return r;
}
uint64_t g_serial = 0;

void unregister(Canvas* c) {
  auto& r = registry();
  r.erase(std::remove_if(r.begin(), r.end(), [c](const Entry& e) { return e.canvas == c; }),
          r.end());
}
}  // namespace

// Both vectors are shared by every caller: another call rewrites the list already handed out, so
// it must not happen while the result is being walked.
const std::vector<Canvas*>& canvases() {
  static std::vector<Entry> sorted;
  static std::vector<Canvas*> out;  // reused: a steady frame allocates nothing
  sorted = registry();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sort_order != b.canvas->sort_order)
      return a.canvas->sort_order < b.canvas->sort_order;
    return a.serial < b.serial;
  });
  out.clear();
  for (const Entry& e : sorted)
    if (e.canvas->object() && e.canvas->object()->active_in_hierarchy()) out.push_back(e.canvas);
  return out;
}

// ---------------------------------------------------------------------------------------
// Canvas
void Canvas::refresh() {
  Object* o = object();
  if (!o) return;
  Vec2 s{static_cast<float>(screen().width), static_cast<float>(screen().height)};
  run_.scale = canvas_scale(s, reference_size, scale_mode, match);
  if (o->parent()) return;  // a nested canvas is laid out by its parent
  UIRect* r = o->get<UIRect>();
  if (!r) r = o->add<UIRect>();
  r->anchor_min = r->anchor_max = {0, 0};
  r->pivot = {0.5f, 0.5f};
  // Size times scale gives the screen back: with default settings a 540×1200 screen has scale
  // min(0.5, 0.625) = 0.5, so the rect is 1080×2400. Values set by hand on the root are
  // overwritten at each refresh.
  r->size_delta = s / run_.scale;
  o->set_local_position({s.x * 0.5f, s.y * 0.5f, 0});
  o->set_local_rotation(Quat::identity());
  o->set_local_scale({run_.scale, run_.scale, 1});
}

void Canvas::awake() {
  refresh();
  ensure_overlay();
}

void Canvas::on_enable() {
  // Removing first keeps one entry per canvas; the new serial puts a canvas that is switched on
  // again above others of equal sort_order.
  unregister(this);
  registry().push_back({this, ++g_serial});
  refresh();
}

void Canvas::on_disable() { unregister(this); }

Canvas::~Canvas() { unregister(this); }

// ---------------------------------------------------------------------------------------
// Layout
namespace {
void sync_tree(Object* o) {
  if (!o->active_in_hierarchy()) return;
  // A parent is synced before its children because they are placed against its rect. An object
  // without a parent is left alone: refresh() has placed it.
  if (UIRect* r = o->get<UIRect>()) {
    if (o->parent()) r->sync_to_parent();
  }
  for (size_t i = 0; i < o->children().size(); ++i)
    if (Object* ch = o->children()[i].get()) sync_tree(ch);
}
}  // namespace

void layout_all() {
  for (Canvas* c : canvases()) {
    c->refresh();
    sync_tree(c->object());
  }
}

// ---------------------------------------------------------------------------------------
// Hit-testing
namespace {
bool lets_through(const Object* o) {
  for (const auto& c : o->components())
    if (auto* g = dynamic_cast<const AlphaGroup*>(c.get()))
      if (g->enabled() && !g->blocks_raycasts) return true;
  return false;
}

Object* hit_tree(Object* o, const Affine2& parent, Vec2 pt, bool blocks) {
  if (!o->active_in_hierarchy()) return nullptr;
  // This matrix takes local units to the screen, so its inverse brings the point into the object's
  // own units, where the rect is upright and unscaled.
  Affine2 m = parent * Affine2::of_local(o);
  Affine2 inv;
  if (!m.inverse(&inv)) return nullptr;  // squashed to nothing: neither it nor its children
  // Once false it stays false for the whole subtree, so a child cannot block again below a group
  // that lets rays through.
  blocks = blocks && !lets_through(o);
  const UIRect* r = o->get<UIRect>();
  Vec2 local = inv.apply(pt);
  if (r && r->clip_children && !r->rect().contains(local)) return nullptr;
  const auto& kids = o->children();
  for (size_t i = kids.size(); i-- > 0;)
    if (Object* ch = kids[i].get())
      if (Object* h = hit_tree(ch, m, pt, blocks)) return h;
  if (!r || !blocks || !r->rect().contains(local)) return nullptr;
  for (const auto& c : o->components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g && c->is_active_and_enabled() && g->is_raycast_target()) return o;
  }
  return nullptr;
}

Affine2 parent_world(const Object* o) {
  return o && o->parent() ? Affine2::of_world(o->parent()) : Affine2{};
}
}  // namespace

Object* raycast_in(Object* root, Vec2 screen) {
  if (!root) return nullptr;
  return hit_tree(root, parent_world(root), screen, true);
}

Object* raycast(Vec2 screen) {
  const std::vector<Canvas*>& cs = canvases();
  for (size_t i = cs.size(); i-- > 0;)
    if (Object* h = raycast_in(cs[i]->object(), screen)) return h;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Drawing
namespace {
void draw_tree(Painter& p, Object* o, const Affine2& parent, float alpha) {
  if (!o->active_in_hierarchy()) return;
  Affine2 m = parent * Affine2::of_local(o);
  float det = m.determinant();
  // Splits m into rotation and scale for the painter: with a = 0, b = 2, c = −3, d = 0 the angle
  // is 90°, sx is 2 and the y scale 6 / 2 = 3. The sign of det goes to y, so mirroring survives;
  // skew does not.
  float sx = std::sqrt(m.a * m.a + m.b * m.b);
  if (std::fabs(det) < 1e-9f || sx < 1e-6f) return;  // scaled to nothing
  alpha *= own_alpha(o);
  if (alpha <= 0.002f) return;
  const UIRect* r = o->get<UIRect>();
  if (r) {
    Rect box = r->rect();
    bool moved = false;
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      auto* g = dynamic_cast<Graphic*>(c);
      if (!g || !c->is_active_and_enabled()) continue;
      // The transform is pushed by the first graphic that draws, so objects without one cost the
      // painter nothing, and the pop below matches it.
      if (!moved) {
        p.push_transform();
        p.translate({m.e, m.f});
        p.rotate(std::atan2(m.b, m.a) * kRad2Deg);
        p.scale(Vec2{sx, det / sx});
        moved = true;
      }
      g->draw_graphic(p, box, alpha);
    }
    if (moved) p.pop_transform();
  }
  bool clip = r && r->clip_children;
  if (clip) {
    // The object's transform is already popped, so the clip is given in the painter's outer units,
    // as a box around the rect. It cuts the children only, not the object's own graphics.
    p.push_clip(m.bounds(r->rect()));
  }
  const auto& kids = o->children();
  for (size_t i = 0; i < kids.size(); ++i)
    if (Object* ch = kids[i].get()) draw_tree(p, ch, m, alpha);
  if (clip) p.pop_clip();
}
}  // namespace

void draw_all(Painter& p) {
  Affine2 base;
  // The painter's target may differ from the screen's logical size (high-density windows).
  const ScreenFit f = screen_fit(p.width(), p.height());
  base.a = f.sx;
  base.d = f.sy;
  base.e = f.ox;
  base.f = f.oy;
  for (Canvas* c : canvases()) {
    c->refresh();
    Object* root = c->object();
    sync_tree(root);
    // draw_tree() multiplies in the root's own alpha, so only what lies above the root is passed.
    draw_tree(p, root, base * parent_world(root), inherited_alpha(root->parent()));
  }
}

// ---------------------------------------------------------------------------------------
// Presentation hook
void ensure_overlay() {
  static bool added = false;
  if (added) return;
  added = true;
  input();  // the input step lays the canvases out every frame, so it must be running
  presentation().add_overlay(kInterfaceOverlayOrder, [](Painter& p) { draw_all(p); });
}

}  // namespace eng::ui
