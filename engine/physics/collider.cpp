/*
 * Turns collider settings and the object's world transform into flat shapes for the physics world.
 * Each world_geometry() takes the object's pose, places its points in world space and yields a
 * circle or a convex polygon in x and y, with the z extent kept beside it. Boxes and polygons
 * share hull_of and convex_outline for this. Setters store the value first and then notify physics
 * if the collider has run-time state there, while enabling and disabling add and remove it.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.h"

namespace eng {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when the points are in
// line. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for counter-clockwise corners; a unit square gives 1.
float polygon_area(const std::vector<Vec2>& h) {
  float a = 0;
  for (size_t i = 0, n = h.size(); i < n; ++i) {
    const Vec2& p = h[i];
    const Vec2& q = h[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

// Convex outline Box2D accepts: counter-clockwise, at most 8 corners, no corners closer than
// its weld distance, no sliver. Anything less is refused (no shape) rather than risking the
// library's assertions.
bool convex_outline(std::vector<Vec2> pts, ColliderGeometry& g) {
  if (pts.size() < 3) return false;
  // The hull is built as a lower and then an upper chain, which needs points ordered by x, then y.
  // NaN would break this ordering, so hull_of turns away non-finite points beforehand.
  std::sort(pts.begin(), pts.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> h(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // The bound t keeps the upper chain from popping the finished lower one.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  // The upper chain ends on the starting point again, so that repeat is dropped: a square leaves k
  // at 5 and keeps 4 corners.
  h.resize(k > 0 ? k - 1 : 0);

  constexpr float kWeld = 0.004f;  // above Box2D's half linear slop
  auto near = [&](Vec2 a, Vec2 b) { return (a - b).length() < kWeld; };
  auto tri = [](Vec2 a, Vec2 b, Vec2 c) { return std::fabs(cross(a, b, c)) * 0.5f; };
  bool changed = true;
  // Each removal gives the neighbours a new edge and triangle, and ++i skips the corner that slid
  // into the freed place, so passes repeat until one removes nothing.
  while (changed && h.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < h.size() && h.size() >= 3; ++i) {
      size_t n = h.size();
      Vec2 prev = h[(i + n - 1) % n], cur = h[i], next = h[(i + 1) % n];
      if (near(cur, next) || tri(prev, cur, next) < 1e-7f) {
        h.erase(h.begin() + static_cast<long>(i));
        changed = true;
      }
    }
  }
  // Too many corners: drop the ones whose loss shrinks the outline least.
  while (h.size() > 8) {
    // Dropping a corner of a convex outline leaves it convex, so no new hull is needed.
    size_t best = 0;
    float best_area = 1e30f;
    for (size_t i = 0, n = h.size(); i < n; ++i) {
      float a = tri(h[(i + n - 1) % n], h[i], h[(i + 1) % n]);
      if (a < best_area) {
        best_area = a;
        best = i;
      }
    }
    h.erase(h.begin() + static_cast<long>(best));
  }
  // Measured last, since the removals above can shrink the outline.
  if (h.size() < 3 || polygon_area(h) < 1e-5f) return false;
  g.kind = ColliderGeometry::Polygon;
  g.count = static_cast<int>(h.size());
  for (int i = 0; i < g.count; ++i) g.points[i] = h[static_cast<size_t>(i)];
  return true;
}

struct Pose {
  Vec3 pos;
  Quat rot;
  Vec3 scale;
  // The order matters: scale in local axes, then rotate, then move.
  Vec3 apply(Vec3 local) const { return pos + rot * local.scaled(scale); }
};

Pose pose_of(const Object* o) { return {o->position(), o->rotation(), o->lossy_scale()}; }

ColliderGeometry hull_of(const std::vector<Vec3>& world) {
  ColliderGeometry g;
  std::vector<Vec2> flat;
  flat.reserve(world.size());
  float zmin = 1e30f, zmax = -1e30f;
  for (const Vec3& p : world) {
    // One non-finite point refuses the whole shape.
    if (!finite(p)) return {};
    flat.push_back(p.xy());
    zmin = std::min(zmin, p.z);
    zmax = std::max(zmax, p.z);
  }
  if (!convex_outline(std::move(flat), g)) return {};
  g.zmin = zmin;
  g.zmax = zmax;
  return g;
}

}  // namespace

// ---------------------------------------------------------------------------------------
Collider::~Collider() {
  // The derived part is already destroyed here, so the physics call must not ask this collider for
  // its world_geometry().
  if (run_.body) physics().drop_collider(this);
}

void Collider::set_trigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  if (run_.fixture) physics().collider_changed(this, true);
}

void Collider::set_center(Vec3 c) {
  center_ = c;
  shape_changed();
}

void Collider::set_friction(float f) {
  // NaN or infinity leaves the old value in place.
  if (!std::isfinite(f)) return;
  friction_ = std::max(0.0f, f);
  if (run_.fixture) physics().collider_changed(this, false);
}

void Collider::set_bounciness(float b) {
  if (!std::isfinite(b)) return;
  bounciness_ = clampf(b, 0.0f, 1.0f);
  if (run_.fixture) physics().collider_changed(this, false);
}

void Collider::shape_changed() {
  // A body without a fixture also counts here, unlike in the friction and bounciness setters.
  if (run_.fixture || run_.body) physics().collider_changed(this, false);
}

Bounds Collider::bounds() const {
  ColliderGeometry g = world_geometry();
  Bounds b;
  Vec3 p = object() ? object()->position() : Vec3{};
  // Without a usable shape the result is a zero-size box at the object's position, or at the
  // origin when there is no object.
  b.min = b.max = p;
  if (g.kind == ColliderGeometry::Circle) {
    b.min = {g.center.x - g.radius, g.center.y - g.radius, g.zmin};
    b.max = {g.center.x + g.radius, g.center.y + g.radius, g.zmax};
  } else if (g.kind == ColliderGeometry::Polygon) {
    b.min = {g.points[0].x, g.points[0].y, g.zmin};
    b.max = b.min;
    b.max.z = g.zmax;
    for (int i = 1; i < g.count; ++i) {
      b.min.x = std::min(b.min.x, g.points[i].x);
      b.min.y = std::min(b.min.y, g.points[i].y);
      b.max.x = std::max(b.max.x, g.points[i].x);
      b.max.y = std::max(b.max.y, g.points[i].y);
    }
  }
  return b;
}

void Collider::on_enable() {
  // The flag changes before the physics call here and in the two callbacks below, so that call
  // already sees the new state.
  run_.gone = false;
  physics().add_collider(this);
}

void Collider::on_disable() {
  run_.gone = true;
  physics().remove_collider(this);
}

void Collider::on_destroy() {
  run_.gone = true;
  physics().remove_collider(this);
}

// ---------------------------------------------------------------------------------------
void CircleCollider::set_radius(float r) {
  if (!std::isfinite(r)) return;
  radius_ = std::max(0.0f, r);
  shape_changed();
}

ColliderGeometry CircleCollider::world_geometry() const {
  ColliderGeometry g;
  if (!object()) return g;
  Pose p = pose_of(object());
  Vec3 c = p.apply(center());
  // The largest absolute axis scale applies to the whole radius, so the shape stays round: radius
  // 0.5 under scale (2, -3, 1) becomes 1.5.
  float s = std::max({std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)});
  float r = radius_ * s;
  // Returns g with its kind still unset, which bounds() treats as having no shape.
  if (!finite(c) || !std::isfinite(r) || r < 1e-4f) return g;
  g.kind = ColliderGeometry::Circle;
  g.center = c.xy();
  g.radius = r;
  g.zmin = c.z - r;
  g.zmax = c.z + r;
  return g;
}

void BoxCollider::set_size(Vec3 s) {
  if (!finite(s)) return;
  size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  shape_changed();
}

ColliderGeometry BoxCollider::world_geometry() const {
  if (!object()) return {};
  Pose p = pose_of(object());
  Vec3 h = size_ * 0.5f;
  std::vector<Vec3> corners;
  corners.reserve(8);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs of x, y and z: i = 5 gives +x, -y, +z.
    Vec3 l{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    corners.push_back(p.apply(center() + l));
  }
  // All eight corners are flattened onto the xy plane, so a tilted box can become a hexagon.
  return hull_of(corners);
}

void PolygonCollider::set_points(std::vector<Vec2> pts) {
  points_ = std::move(pts);
  shape_changed();
}

void PolygonCollider::set_depth(float d) {
  if (!std::isfinite(d)) return;
  depth_ = std::fabs(d);
  shape_changed();
}

// The hull fills any dents, so a concave outline collides as its convex surround.
ColliderGeometry PolygonCollider::world_geometry() const {
  if (!object() || points_.size() < 3) return {};
  Pose p = pose_of(object());
  std::vector<Vec3> world;
  world.reserve(points_.size() * 2);
  float hz = depth_ * 0.5f;
  for (const Vec2& q : points_) {
    world.push_back(p.apply(center() + Vec3{q.x, q.y, -hz}));
    // Depth 2 puts layers at local z -1 and 1; zero depth needs just one, as the second would only
    // repeat its points.
    if (hz > 0) world.push_back(p.apply(center() + Vec3{q.x, q.y, hz}));
  }
  return hull_of(world);
}

}  // namespace eng
