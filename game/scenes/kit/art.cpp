/*
 * Turns shape parts into models with one shared outline. The part makers return plain values,
 * which Sketch sorts into three lists; flush() then moves them to the renderer as unders, ink,
 * bodies and details. This happens only in layer() and in the destructor, so the renderer must
 * outlive the Sketch.
 */
#include "game/scenes/kit/art.h"

#include <algorithm>
#include <cmath>

namespace game::art {

Color rgb(int r, int g, int b, int a) { return Color::rgba8(r, g, b, a); }

Color darker(Color c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }

Color lighter(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// ---------------------------------------------------------------------------------------
// Sketch

ShapePart& Sketch::under(ShapePart p) {
  // The reference points into a vector: finish changing the part before adding another to the same
  // list, which may move it, and before layer(), which clears the list.
  unders_.push_back(std::move(p));
  return unders_.back();
}

ShapePart& Sketch::body(ShapePart p) {
  bodies_.push_back(std::move(p));
  return bodies_.back();
}

ShapePart& Sketch::detail(ShapePart p) {
  details_.push_back(std::move(p));
  return details_.back();
}

void Sketch::flush() {
  // The ink is each silhouette part again, grown by the line width, under all of them.
  for (ShapePart& u : unders_) r_.add(std::move(u));
  // The ink goes in for the whole layer before its first body, so bodies that overlap hide the
  // lines between them.
  for (const ShapePart& b : bodies_) {
    ShapePart ink = b;
    ink.material_use = eng::MaterialUse::Ignore;
    ink.color = ink_;
    ink.gradient = false;
    ink.shade = 0;
    ink.outline_color = ink_;
    // Doubled because the body covers the inner half of an outline centred on the edge.
    ink.outline_width = 2 * w_;
    if (ink.kind == eng::ShapeKind::Line || ink.kind == eng::ShapeKind::Arc ||
        ink.kind == eng::ShapeKind::Ring) {
      ink.thickness += 2 * w_;
      ink.outline_width = 0;
    }
    r_.add(std::move(ink));
  }
  for (ShapePart& b : bodies_) r_.add(std::move(b));
  for (ShapePart& d : details_) r_.add(std::move(d));
  // The parts have been moved from, and leaving them here would add them again on the next flush.
  unders_.clear();
  bodies_.clear();
  details_.clear();
}

void Sketch::layer() { flush(); }

Sketch::~Sketch() { flush(); }

// ---------------------------------------------------------------------------------------
// Part makers

namespace {

ShapePart part(eng::ShapeKind kind, Color c, Vec2 at = {}) {
  ShapePart p;
  p.kind = kind;
  p.color = c;
  p.offset = at;
  return p;
}

}  // namespace

ShapePart circle(float diameter, Color c, Vec2 at) {
  ShapePart p = part(eng::ShapeKind::Circle, c, at);
  p.size = {diameter, diameter};
  return p;
}

ShapePart ellipse(Vec2 size, Color c, Vec2 at, float rotation) {
  ShapePart p = part(eng::ShapeKind::Ellipse, c, at);
  p.size = size;
  p.rotation = rotation;
  return p;
}

ShapePart box(Vec2 size, float radius, Color c, Vec2 at, float rotation) {
  ShapePart p = part(eng::ShapeKind::RoundedBox, c, at);
  p.size = size;
  p.corner_radius = radius;
  p.rotation = rotation;
  return p;
}

ShapePart poly(std::vector<Vec2> pts, Color c, Vec2 at) {
  ShapePart p = part(eng::ShapeKind::Polygon, c, at);
  p.points = std::move(pts);
  return p;
}

ShapePart stroke(std::vector<Vec2> pts, float thickness, Color c, bool closed) {
  ShapePart p = part(eng::ShapeKind::Line, c);
  p.points = std::move(pts);
  p.thickness = thickness;
  p.closed = closed;
  return p;
}

ShapePart ring(float diameter, float thickness, Color c, Vec2 at) {
  ShapePart p = part(eng::ShapeKind::Ring, c, at);
  p.size = {diameter, diameter};
  p.thickness = thickness;
  return p;
}

ShapePart arc(float diameter, float thickness, float from, float to, Color c, Vec2 at) {
  ShapePart p = ring(diameter, thickness, c, at);
  p.kind = eng::ShapeKind::Arc;
  p.start_angle = from;
  p.end_angle = to;
  return p;
}

ShapePart& lit(ShapePart& p, float strength) {
  // Kept aside because p.color is overwritten before the light end is worked out. At strength 0.3
  // a channel of 0.5 runs from 0.41 at the bottom to 0.65 at the top.
  const Color base = p.color;
  p.gradient = true;
  p.color = darker(base, strength * 0.6f);
  p.color2 = lighter(base, strength);
  p.gradient_angle = 90;
  return p;
}

std::vector<Vec2> ellipse_points(Vec2 centre, Vec2 radii, float from, float to, int n) {
  std::vector<Vec2> pts;
  pts.reserve(static_cast<size_t>(n) + 1);
  // Both ends are included, so n steps give n + 1 points: 0 to 180 with n = 4 gives 0, 45, 90, 135
  // and 180. The division needs n above zero.
  for (int i = 0; i <= n; ++i) {
    const float a =
        (from + (to - from) * static_cast<float>(i) / static_cast<float>(n)) * eng::kDeg2Rad;
    pts.push_back({centre.x + std::cos(a) * radii.x, centre.y + std::sin(a) * radii.y});
  }
  return pts;
}

void shine(Sketch& s, Vec2 centre, float radius, float alpha) {
  s.detail(ellipse({radius * 0.42f, radius * 0.7f}, Color{1, 1, 1, alpha},
                   {centre.x - radius * 0.45f, centre.y + radius * 0.35f}, -28));
  // The spark is 0.3 more opaque than the oval, capped at 1 for an alpha above 0.7.
  s.detail(circle(radius * 0.16f, Color{1, 1, 1, std::min(1.0f, alpha + 0.3f)},
                  {centre.x - radius * 0.2f, centre.y + radius * 0.72f}));
}

}  // namespace game::art
