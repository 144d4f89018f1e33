/*
 * Turns lists of shape parts into painter calls, as seen through a camera or flat at a given place
 * and scale. Switched-on renderers sit in one registry; world_items filters it by layer and sorts
 * it, draw_world passes each one to draw_shape_renderer, and that builds a Projector and hands the
 * parts to draw_part. There a part becomes an outline in its own frame, then coloured points, then
 * screen pixels. Two hashes describe a drawing: look_key leaves the position out so that a moving
 * renderer can reuse its image, drawing_key takes in the whole projection. The scratch vectors are
 * globals, so drawing must stay on one thread.
 */
#include "engine/render/shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/image_cache.h"

namespace eng {

// ---------------------------------------------------------------------------------------
// Renderer registry and building

namespace {
// A function-local static is built on first use, so it is ready whenever the first renderer is
// switched on, even during static initialisation.
std::vector<ShapeRenderer*>& registry() {
  static std::vector<ShapeRenderer*> list;
  return list;
}
// Raised before it is handed out, so the first serial is 1 and 0 means never switched on.
uint64_t g_serial = 0;

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Only a registered renderer searches the list; one that is still registered must leave it here,
// or the list would keep a dangling pointer.
ShapeRenderer::~ShapeRenderer() {
  if (registered_.on) {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
}

void ShapeRenderer::on_enable() {
  // The flag keeps a second call from listing the same renderer twice, which would draw it twice.
  if (!registered_.on) registry().push_back(this);
  registered_.on = true;
  // Each switch-on takes a new serial, so a renderer switched off and on again moves behind the
  // others at equal depth and order.
  serial_ = ++g_serial;
}

void ShapeRenderer::on_disable() {
  auto& r = registry();
  // Erase-remove keeps the order of the remaining renderers, and does nothing when this one is not
  // in the list.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  registered_.on = false;
}

const std::vector<ShapeRenderer*>& ShapeRenderer::all() { return registry(); }

// The reference points into the parts vector: finish setting up a part before adding the next,
// because growth moves the parts and leaves older references dangling.
ShapePart& ShapeRenderer::add(ShapePart p) {
  parts.push_back(std::move(p));
  return parts.back();
}

ShapePart& ShapeRenderer::circle(float diameter, Color c, Vec2 offset) {
  ShapePart p;
  p.kind = ShapeKind::Circle;
  p.size = {diameter, diameter};
  p.color = c;
  p.offset = offset;
  return add(std::move(p));
}

ShapePart& ShapeRenderer::ellipse(Vec2 size, Color c, Vec2 offset, float rotation) {
  ShapePart p;
  p.kind = ShapeKind::Ellipse;
  p.size = size;
  p.color = c;
  p.offset = offset;
  p.rotation = rotation;
  return add(std::move(p));
}

ShapePart& ShapeRenderer::box(Vec2 size, float corner_radius, Color c, Vec2 offset,
                              float rotation) {
  ShapePart p;
  p.kind = ShapeKind::RoundedBox;
  p.size = size;
  p.corner_radius = corner_radius;
  p.color = c;
  p.offset = offset;
  p.rotation = rotation;
  return add(std::move(p));
}

ShapePart& ShapeRenderer::polygon(std::vector<Vec2> points, Color c, Vec2 offset) {
  ShapePart p;
  p.kind = ShapeKind::Polygon;
  p.points = std::move(points);
  p.color = c;
  p.offset = offset;
  return add(std::move(p));
}

ShapePart& ShapeRenderer::line(std::vector<Vec2> points, float thickness, Color c, bool closed) {
  ShapePart p;
  p.kind = ShapeKind::Line;
  p.points = std::move(points);
  p.thickness = thickness;
  p.color = c;
  p.closed = closed;
  return add(std::move(p));
}

ShapePart& ShapeRenderer::ring(float diameter, float thickness, Color c, Vec2 offset) {
  ShapePart p;
  p.kind = ShapeKind::Ring;
  p.size = {diameter, diameter};
  p.thickness = thickness;
  p.color = c;
  p.offset = offset;
  return add(std::move(p));
}

// Built as a ring and then changed in place; the reference from ring() stays good because nothing
// is added in between.
ShapePart& ShapeRenderer::arc(float diameter, float thickness, float start_angle, float end_angle,
                              Color c, Vec2 offset) {
  ShapePart& p = ring(diameter, thickness, c, offset);
  p.kind = ShapeKind::Arc;
  p.start_angle = start_angle;
  p.end_angle = end_angle;
  return p;
}

ShapePart& ShapeRenderer::pie(float diameter, float start_angle, float end_angle, Color c,
                              Vec2 offset) {
  ShapePart& p = circle(diameter, c, offset);
  p.kind = ShapeKind::Pie;
  p.start_angle = start_angle;
  p.end_angle = end_angle;
  return p;
}

Material& ShapeRenderer::own_material() {
  if (!material) {
    // The new material starts with the first part's colour, so that part keeps its look; other
    // parts set to Replace take this colour too.
    material = std::make_shared<Material>(parts.empty() ? Color{1, 1, 1, 1} : parts.front().color);
  } else if (material.use_count() > 1) {
    // This renderer's own pointer counts as one, so a count above 1 means somebody else holds the
    // material. They keep the old one, and this renderer moves to a copy.
    material = std::make_shared<Material>(*material);
  }
  return *material;
}

// The part's own material wins over the renderer's. With Multiply, a part channel of 0.5 under a
// material channel of 0.5 gives 0.25; with Replace it gives 0.5.
Color part_fill_color(const ShapePart& p, const Material* renderer_material) {
  const Material* m = p.material ? p.material.get() : renderer_material;
  if (!m || p.material_use == MaterialUse::Ignore) return p.color;
  return p.material_use == MaterialUse::Replace ? m->color : mul(p.color, m->color);
}

Color part_gradient_color(const ShapePart& p, const Material* renderer_material) {
  // A multiplying material colours the whole fill, both ends of a gradient: a tool the shop
  // shows black is black from top to bottom.
  const Material* m = p.material ? p.material.get() : renderer_material;
  if (!m || p.material_use != MaterialUse::Multiply) return p.color2;
  return mul(p.color2, m->color);
}

Color ShapeRenderer::color() const {
  return parts.empty() ? (material ? material->color : Color{1, 1, 1, 1})
                       : part_fill_color(parts.front(), material.get());
}

void ShapeRenderer::set_color(Color c) {
  // A shared material recolours all its users here; call own_material() first to change this
  // renderer alone.
  if (material) {
    material->color = c;
    return;
  }
  for (ShapePart& p : parts) p.color = c;
}

// An upper bound by the triangle inequality: distance to the part's centre, plus the part's reach,
// plus half the outline. Part rotation turns about that centre, so it cannot add reach. A circle
// of diameter 2 at offset (3, 0) with an outline of 0.2 gives 3 + 1 + 0.1 = 4.1. Hidden parts
// count as well.
float ShapeRenderer::local_radius() const {
  float r = 0;
  for (const ShapePart& p : parts) {
    float ext = 0;
    switch (p.kind) {
      case ShapeKind::Polygon:
      case ShapeKind::Line:
        for (Vec2 q : p.points) ext = std::max(ext, q.length());
        ext += p.thickness * 0.5f;
        break;
      case ShapeKind::Ring:
      case ShapeKind::Arc:
        ext = p.size.x * 0.5f + p.thickness * 0.5f;
        break;
      case ShapeKind::Circle:
      case ShapeKind::Pie:
        ext = p.size.x * 0.5f;
        break;
      default:
        // Ellipses and rounded boxes use the half diagonal, which no corner exceeds at any
        // rotation: size 6 by 8 gives 5.
        ext = Vec2{p.size.x * 0.5f, p.size.y * 0.5f}.length();
        break;
    }
    r = std::max(r, p.offset.length() + ext + p.outline_width * 0.5f);
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// Drawing through a camera

namespace {

// Maps a point of the object's local plane to screen pixels (bottom-left origin).
struct Projector {
  Vec3 c0, c1, b;   // camera-space position = c0 * x + c1 * y + b
  float focal = 1;  // pixels per unit at depth 1 (perspective) or everywhere (orthographic)
  float cx = 0, cy = 0;
  bool ortho = false;
  float near_clip = 0.01f;

  Vec3 camera_space(Vec2 q) const { return c0 * q.x + c1 * q.y + b; }
  // False when the point is not in front of the camera.
  bool project(Vec2 q, Vec2& out) const {
    Vec3 c = camera_space(q);
    // An orthographic view has no depth test here, so points behind the camera are drawn too.
    if (ortho) {
      out = {cx + c.x * focal, cy + c.y * focal};
      return true;
    }
    // Must come before the division: with a positive near_clip it keeps c.z away from zero and
    // stops points behind the eye from appearing mirrored.
    if (c.z < near_clip) return false;
    float k = focal / c.z;
    out = {cx + c.x * k, cy + c.y * k};
    return true;
  }
};

// Scratch shared by all drawing (one thread draws).
std::vector<Vec2> g_local, g_screen;
std::vector<Color> g_colors;

void ellipse_local(Vec2 r, float start, float sweep, int segs, bool full, std::vector<Vec2>& out) {
  // A full turn leaves out the end point, which would repeat the first; an open arc needs it. Four
  // full segments give 0, 90, 180 and 270 degrees, while a 90 degree sweep in two segments gives
  // 0, 45 and 90.
  int count = full ? segs : segs + 1;
  for (int i = 0; i < count; ++i) {
    float t = (start + sweep * static_cast<float>(i) / segs) * kDeg2Rad;
    out.push_back({std::cos(t) * r.x, std::sin(t) * r.y});
  }
}

void rounded_box_local(Vec2 size, float radius, int per, std::vector<Vec2>& out) {
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  // The radius cannot exceed half the shorter side, so the corner centres never cross: a 4 by 2
  // box asked for radius 5 gets 1 and has round ends.
  float rad = clampf(radius, 0.0f, std::min(hx, hy));
  if (rad <= 0) per = 0;
  const Vec2 corners[4] = {
      {hx - rad, -hy + rad}, {hx - rad, hy - rad}, {-hx + rad, hy - rad}, {-hx + rad, -hy + rad}};
  // Goes counter-clockwise from the lower right corner, a quarter turn each, beginning at -90
  // degrees. The straight sides come from joining the last point of one corner to the first of the
  // next.
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= per; ++i) {
      float t =
          (-90.0f + 90.0f * k + 90.0f * (per ? static_cast<float>(i) / per : 0.0f)) * kDeg2Rad;
      out.push_back(corners[k] + Vec2{std::cos(t), std::sin(t)} * rad);
      if (per == 0) break;
    }
  }
}

// Moves the colour toward white or black by the size of `shade`, capped at 1, and keeps alpha:
// -0.25 turns a channel of 0.8 into 0.6.
Color shade_of(Color c, float shade) {
  if (shade > 0) return lerp(c, Color{1, 1, 1, c.a}, std::min(shade, 1.0f));
  return lerp(c, Color{0, 0, 0, c.a}, std::min(-shade, 1.0f));
}

void draw_part(Painter& painter, const Projector& pj, const ShapePart& p, const Material* mat,
               Color tint, float px_per_local) {
  if (!p.visible) return;
  const float rot = p.rotation * kDeg2Rad;
  const float cr = std::cos(rot), sr = std::sin(rot);
  // The part's largest radius in pixels, which sets the number of segments, so that curves get
  // their detail from their size on screen.
  float size_px = std::max(std::fabs(p.size.x), std::fabs(p.size.y)) * 0.5f * px_per_local;

  // Part-frame outline.
  g_local.clear();
  bool filled = true, stroke = false, closed = true;
  switch (p.kind) {
    case ShapeKind::Circle:
      ellipse_local({p.size.x * 0.5f, p.size.x * 0.5f}, 0, 360, Painter::circle_segments(size_px),
                    true, g_local);
      break;
    case ShapeKind::Ellipse:
      ellipse_local({p.size.x * 0.5f, p.size.y * 0.5f}, 0, 360, Painter::circle_segments(size_px),
                    true, g_local);
      break;
    case ShapeKind::RoundedBox: {
      float rpx = p.corner_radius * px_per_local;
      // A corner radius under half a pixel gets a single point; otherwise each corner takes a
      // quarter of a circle's segments, at least two.
      int per = rpx < 0.5f ? 0 : std::max(Painter::circle_segments(rpx) / 4, 2);
      rounded_box_local(p.size, p.corner_radius, per, g_local);
      break;
    }
    case ShapeKind::Polygon:
      g_local.assign(p.points.begin(), p.points.end());
      break;
    case ShapeKind::Line:
      g_local.assign(p.points.begin(), p.points.end());
      filled = false;
      stroke = true;
      closed = p.closed;
      break;
    case ShapeKind::Ring:
      ellipse_local({p.size.x * 0.5f, p.size.x * 0.5f}, 0, 360, Painter::circle_segments(size_px),
                    true, g_local);
      filled = false;
      stroke = true;
      break;
    case ShapeKind::Arc:
    case ShapeKind::Pie: {
      float sweep = p.end_angle - p.start_angle;
      bool full = std::fabs(sweep) >= 360.0f;
      if (full) sweep = 360.0f;
      int all = Painter::circle_segments(size_px);
      // A partial sweep gets its share of the full circle's segments, rounded up: 48 for the
      // circle and a sweep of 100 degrees give 14. The absolute value lets a negative sweep run
      // clockwise.
      int segs =
          full ? all : std::max(2, static_cast<int>(std::ceil(all * std::fabs(sweep) / 360.0f)));
      // The centre closes a partial slice. A full pie goes without it, since the centre would cut
      // out the wedge between the last and the first rim point.
      if (p.kind == ShapeKind::Pie && !full) g_local.push_back({0, 0});
      ellipse_local({p.size.x * 0.5f, p.size.x * 0.5f}, p.start_angle, sweep, segs, full, g_local);
      if (p.kind == ShapeKind::Arc) {
        filled = false;
        stroke = true;
        closed = full;
      }
      break;
    }
  }
  int n = static_cast<int>(g_local.size());
  if (n < 2) return;

  // Colours across the part along the gradient direction.
  Color c1 = mul(part_fill_color(p, mat), tint);
  Color c2 = p.gradient ? mul(part_gradient_color(p, mat), tint)
                        : (p.shade != 0 ? shade_of(c1, p.shade) : c1);
  g_colors.resize(n);
  if (c1 == c2) {
    std::fill(g_colors.begin(), g_colors.end(), c1);
  } else {
    // The gradient is measured on points not yet rotated, so it turns with the part. At 90 degrees
    // on a circle of diameter 2, heights run from -1 to 1 and a point at height 0 gets the even
    // mix.
    Vec2 d{std::cos(p.gradient_angle * kDeg2Rad), std::sin(p.gradient_angle * kDeg2Rad)};
    float lo = 1e30f, hi = -1e30f;
    for (Vec2 q : g_local) {
      lo = std::min(lo, q.dot(d));
      hi = std::max(hi, q.dot(d));
    }
    // Avoids dividing by zero when all points lie at the same place along the gradient, as on a
    // line at right angles to it.
    float span = hi - lo > 1e-9f ? hi - lo : 1.0f;
    for (int i = 0; i < n; ++i) g_colors[i] = lerp(c1, c2, (g_local[i].dot(d) - lo) / span);
  }

  // Into screen pixels; a part reaching behind the near plane is skipped whole.
  g_screen.resize(n);
  for (int i = 0; i < n; ++i) {
    Vec2 q = g_local[i];
    Vec2 l = p.offset + Vec2{q.x * cr - q.y * sr, q.x * sr + q.y * cr};
    // No painter call has been made yet, so leaving here draws nothing of this part.
    if (!pj.project(l, g_screen[i])) return;
  }

  if (filled && n >= 3) painter.fill_fan(g_screen.data(), g_colors.data(), n);
  if (stroke) {
    painter.stroke_colored(g_screen.data(), g_colors.data(), n, p.thickness * px_per_local, closed,
                           p.cap);
  }
  // Comes after the fill because it overwrites the shared colours and must lie on top. The outline
  // colour takes the tint but no material.
  if (filled && p.outline_width > 0 && n >= 3) {
    Color oc = mul(p.outline_color, tint);
    std::fill(g_colors.begin(), g_colors.end(), oc);
    painter.stroke_colored(g_screen.data(), g_colors.data(), n, p.outline_width * px_per_local,
                           true, LineCap::Butt);
  }
}

// Fills `pj` for the object's plane and gives the depth of its origin and the pixels per local
// unit there. False means that nothing should be drawn.
bool make_projector(const Camera& cam, const Object& o, Projector& pj, float& depth,
                    float& px_per_local) {
  Object* co = cam.object();
  if (!co) return false;
  // For a unit quaternion the conjugate is the inverse, so this turns world directions into camera
  // space.
  Quat qi = co->rotation().conjugate();
  Quat q = o.rotation();
  Vec3 s = o.lossy_scale();
  pj.c0 = qi * (q * Vec3{s.x, 0, 0});
  pj.c1 = qi * (q * Vec3{0, s.y, 0});
  pj.b = qi * (o.position() - co->position());
  pj.ortho = cam.orthographic;
  pj.near_clip = cam.near_clip;
  const Screen& sc = screen();
  pj.cx = sc.width * 0.5f;
  pj.cy = sc.height * 0.5f;
  depth = pj.b.z;
  if (cam.orthographic) {
    pj.focal = sc.height * 0.5f / std::max(std::fabs(cam.orthographic_size), 1e-6f);
  } else {
    // The object's origin decides for the whole renderer. Testing it first also means the division
    // by depth below is reached only for depths within the clip range.
    if (depth < cam.near_clip || depth > cam.far_clip) return false;
    // Half the screen height over the tangent of half the view angle: 1080 pixels and 60 degrees
    // give about 935 pixels per unit at depth 1.
    pj.focal = sc.height * 0.5f / std::tan(std::max(cam.field_of_view, 1e-3f) * 0.5f * kDeg2Rad);
  }
  // Under uneven scale the longer axis counts, so stroke widths follow the larger scale: a scale
  // of (1, 3) widens lines threefold.
  float unit = std::max(pj.c0.length(), pj.c1.length());
  px_per_local = unit * (cam.orthographic ? pj.focal : pj.focal / depth);
  return true;
}

struct Item {
  float depth;
  int order;
  uint64_t serial;
  const ShapeRenderer* r;
};
std::vector<Item> g_items;
std::vector<const ShapeRenderer*> g_drawn;

}  // namespace

namespace {

// What a renderer looks like on screen, wherever it is: its parts with their colours, and
// the scale and rotation its local plane has on screen. Zero when the plane is tilted
// towards the camera (then perspective bends it: no one image fits).
void add_parts(detail::Hasher& h, const ShapeRenderer& r);

uint64_t look_key(const ShapeRenderer& r, const Projector& pj) {
  float k = pj.ortho ? pj.focal : pj.focal / pj.b.z;
  if (!pj.ortho) {
    // Any depth along the plane's axes means tilt; it is compared with the axes' length so that
    // the limit does not depend on the object's scale.
    float tilt = std::fabs(pj.c0.z) + std::fabs(pj.c1.z);
    if (tilt > 1e-5f * (pj.c0.length() + pj.c1.length())) return 0;
  }
  // Scale and rotation in steps that move no point of the renderer by more than half a
  // pixel: a flicker or a sway that comes back to where it was finds its image again.
  const float step = 0.5f / std::max(r.local_radius(), 1e-3f);
  detail::Hasher h;
  // With a radius of 10 the step is 0.05, so coefficients 100.01 and 100.02 both round to 2000 and
  // share a key, while 100.04 gives 2001.
  for (float v : {pj.c0.x * k, pj.c0.y * k, pj.c1.x * k, pj.c1.y * k})
    h.add(static_cast<int>(std::lround(v / step)));
  add_parts(h, r);
  return h.value();
}

// The renderer's parts with their colours.
void add_parts(detail::Hasher& h, const ShapeRenderer& r) {
  // Anything draw_part reads from a part has to be added here, or a change to it would leave the
  // key, and so a prepared image, as it was.
  h.add(r.tint);
  const Material* mat = r.material.get();
  for (const ShapePart& p : r.parts) {
    h.add(p.visible);
    // Edits to a hidden part do not change the key, since it draws nothing.
    if (!p.visible) continue;
    h.add(static_cast<int>(p.kind));
    h.add(p.offset);
    h.add(p.rotation);
    h.add(p.size);
    h.add(p.corner_radius);
    h.add(p.thickness);
    h.add(p.start_angle);
    h.add(p.end_angle);
    h.add(static_cast<int>(p.points.size()));
    for (Vec2 q : p.points) h.add(q);
    h.add(p.closed);
    h.add(static_cast<int>(p.cap));
    // The colour after its material is hashed, so recolouring a shared material changes the key of
    // each renderer whose visible parts show it.
    h.add(part_fill_color(p, mat));
    h.add(p.gradient);
    h.add(part_gradient_color(p, mat));
    h.add(p.gradient_angle);
    h.add(p.shade);
    h.add(p.outline_color);
    h.add(p.outline_width);
  }
}

}  // namespace

void draw_shape_renderer(Painter& painter, const Camera& cam, const ShapeRenderer& r) {
  const Object* o = r.object();
  if (!o) return;
  Projector pj;
  float depth = 0, ppl = 0;
  if (!make_projector(cam, *o, pj, depth, ppl)) return;
  // Skip renderers wholly off screen (bounding circle around the origin).
  float rad_px = r.local_radius() * ppl + 2.0f;
  Vec2 c;
  bool centre_seen = pj.project({0, 0}, c);
  if (centre_seen) {
    const Screen& sc = screen();
    if (c.x + rad_px < 0 || c.x - rad_px > sc.width || c.y + rad_px < 0 || c.y - rad_px > sc.height)
      return;
  }
  // A key of 0 means drawing directly: images are off, the plane is tilted or the centre cannot be
  // projected.
  uint64_t key = centre_seen && painter.prepared_images() ? look_key(r, pj) : 0;
  if (key) {
    // True means nothing is left to draw here. Otherwise the parts must be drawn now and
    // end_prepared() called after them.
    if (painter.begin_prepared(key, c, Rect::centered(c, {rad_px * 2, rad_px * 2}),
                               r.prepare_state()))
      return;
    for (const ShapePart& p : r.parts) draw_part(painter, pj, p, r.material.get(), r.tint, ppl);
    painter.end_prepared();
    return;
  }
  for (const ShapePart& p : r.parts) draw_part(painter, pj, p, r.material.get(), r.tint, ppl);
}

// Stands in for a camera that looks straight at the plane: at scale 10 and centre (100, 50), the
// local point (2, 3) lands on (120, 80).
void draw_parts(Painter& painter, const std::vector<ShapePart>& parts, const Material* material,
                Vec2 center, float scale, Color tint) {
  Projector pj;
  pj.c0 = {1, 0, 0};
  pj.c1 = {0, 1, 0};
  pj.b = {0, 0, 1};
  pj.ortho = true;
  pj.focal = scale;
  pj.cx = center.x;
  pj.cy = center.y;
  for (const ShapePart& p : parts) draw_part(painter, pj, p, material, tint, scale);
}

uint64_t drawing_key(const Camera& cam, const ShapeRenderer& r) {
  const Object* o = r.object();
  Projector pj;
  float depth = 0, ppl = 0;
  // All undrawn renderers share this key, so one that stays out of view compares as unchanged
  // wherever it moves.
  if (!o || !make_projector(cam, *o, pj, depth, ppl)) return 1;  // not drawn
  detail::Hasher h;
  for (const Vec3& v : {pj.c0, pj.c1, pj.b}) {
    h.add(v.x);
    h.add(v.y);
    h.add(v.z);
  }
  // Exact values, not steps as in look_key, because even a shift of part of a pixel changes the
  // soft edges.
  for (float v : {pj.focal, pj.cx, pj.cy, pj.near_clip, ppl}) h.add(v);
  h.add(pj.ortho);
  add_parts(h, r);
  return h.value();
}

void draw_world(Painter& painter, const Camera& cam, int layer) {
  // The shared list keeps its memory between frames; a nested draw_world would overwrite it during
  // the loop.
  std::vector<const ShapeRenderer*>& items = g_drawn;
  world_items(cam, items, layer);
  for (const ShapeRenderer* r : items) draw_shape_renderer(painter, cam, *r);
}

void world_items(const Camera& cam, std::vector<const ShapeRenderer*>& out, int layer) {
  out.clear();
  Object* co = cam.object();
  if (!co) return;
  Quat qi = co->rotation().conjugate();
  Vec3 cp = co->position();
  g_items.clear();
  for (const ShapeRenderer* r : ShapeRenderer::all()) {
    const Object* o = r->object();
    if (!o || !o->active_in_hierarchy() || !r->enabled() || r->parts.empty()) continue;
    if (r->layer != layer) continue;
    // Signed distance along the view direction. Renderers behind the camera stay in the list;
    // make_projector turns them away in a perspective view.
    float depth = (qi * (o->position() - cp)).z;
    g_items.push_back({depth, r->order, r->enable_serial(), r});
  }
  // std::sort does not keep equal items in order, so the serial settles ties and stops overlapping
  // renderers from swapping between frames. Depths 10, 5, 5 with orders 0, 2, 1 are drawn as 10,
  // then 5 with order 1, then 5 with order 2.
  std::sort(g_items.begin(), g_items.end(), [](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });
  for (const Item& it : g_items) out.push_back(it.r);
}

}  // namespace eng
