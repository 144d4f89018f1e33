#include "engine/render/painter.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

#include "engine/render/text.h"

namespace eng {

static_assert(sizeof(SDL_Vertex) == 20, "vertex layout must match SDL_Vertex");

namespace {

constexpr float kFringe = 1.0f;  // width of the soft edge, device pixels
// Sharper turns than this (cosine-like measure) split a polyline into pieces joined by a disc.
constexpr float kSharpJoin = 0.25f;

inline Vec2 normalize(Vec2 v) {
  float l = v.length();
  return l > 1e-9f ? v / l : Vec2{0, 0};
}
inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline uint8_t to_byte(float v) {
  v = clampf(v, 0.0f, 1.0f);
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Paint

Paint Paint::linear(Vec2 from, Color a, Vec2 to, Color b) {
  Paint p(a);
  p.b = b;
  p.from = from;
  p.to = to;
  p.gradient = !(a == b);
  return p;
}

Paint Paint::vertical(const Rect& box, Color bottom, Color top) {
  return linear({box.x, box.y}, bottom, {box.x, box.top()}, top);
}

Paint Paint::horizontal(const Rect& box, Color left, Color right) {
  return linear({box.x, box.y}, left, {box.right(), box.y}, right);
}

Color Paint::at(Vec2 p) const {
  if (!gradient) return a;
  Vec2 d = to - from;
  float l2 = d.dot(d);
  if (l2 <= 1e-12f) return a;
  return lerp(a, b, clampf((p - from).dot(d) / l2, 0.0f, 1.0f));
}

// ---------------------------------------------------------------------------------------
// Frame and state

void Painter::begin(SDL_Renderer* r, int width, int height, TextSystem* text) {
  renderer_ = r;
  text_ = text;
  width_ = width;
  height_ = height;
  xf_ = Affine{1, 0, 0, -1, 0, static_cast<float>(height)};
  xf_stack_.clear();
  clip_stack_.clear();
  opacity_stack_.clear();
  opacity_ = 1;
  texture_ = nullptr;
  verts_.clear();
  indices_.clear();
  stat_triangles_ = 0;
  stat_batches_ = 0;
  if (renderer_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

void Painter::flush() {
  if (!indices_.empty() && renderer_) {
    SDL_RenderGeometry(renderer_, texture_, reinterpret_cast<const SDL_Vertex*>(verts_.data()),
                       static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    stat_triangles_ += static_cast<int>(indices_.size() / 3);
    ++stat_batches_;
  }
  verts_.clear();
  indices_.clear();
}

void Painter::end() {
  flush();
  if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
  clip_stack_.clear();
}

void Painter::set_texture(SDL_Texture* t) {
  if (t == texture_) return;
  flush();
  texture_ = t;
}

void Painter::push_transform() { xf_stack_.push_back(xf_); }

void Painter::pop_transform() {
  if (xf_stack_.empty()) return;
  xf_ = xf_stack_.back();
  xf_stack_.pop_back();
}

void Painter::translate(Vec2 d) {
  xf_.e += xf_.a * d.x + xf_.c * d.y;
  xf_.f += xf_.b * d.x + xf_.d * d.y;
}

void Painter::rotate(float degrees) {
  float s = std::sin(degrees * kDeg2Rad), c = std::cos(degrees * kDeg2Rad);
  Affine m = xf_;
  xf_.a = m.a * c + m.c * s;
  xf_.b = m.b * c + m.d * s;
  xf_.c = -m.a * s + m.c * c;
  xf_.d = -m.b * s + m.d * c;
}

void Painter::scale(Vec2 s) {
  xf_.a *= s.x;
  xf_.b *= s.x;
  xf_.c *= s.y;
  xf_.d *= s.y;
}

Vec2 Painter::transform_point(Vec2 p) const {
  Vec2 d = xf_.apply(p);
  return {d.x, static_cast<float>(height_) - d.y};
}

float Painter::transform_scale() const { return std::sqrt(std::fabs(xf_.a * xf_.d - xf_.b * xf_.c)); }

void Painter::push_clip(const Rect& r) {
  Vec2 c[4] = {xf_.apply({r.x, r.y}), xf_.apply({r.right(), r.y}), xf_.apply({r.right(), r.top()}),
               xf_.apply({r.x, r.top()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  ClipBox b{static_cast<int>(std::floor(x0 + 0.5f)), static_cast<int>(std::floor(y0 + 0.5f)),
            static_cast<int>(std::floor(x1 + 0.5f)), static_cast<int>(std::floor(y1 + 0.5f))};
  ClipBox outer = clip_stack_.empty() ? ClipBox{0, 0, width_, height_} : clip_stack_.back();
  b.x0 = std::max(b.x0, outer.x0);
  b.y0 = std::max(b.y0, outer.y0);
  b.x1 = std::min(b.x1, outer.x1);
  b.y1 = std::min(b.y1, outer.y1);
  if (b.x1 < b.x0) b.x1 = b.x0;
  if (b.y1 < b.y0) b.y1 = b.y0;
  flush();
  clip_stack_.push_back(b);
  apply_clip();
}

void Painter::pop_clip() {
  if (clip_stack_.empty()) return;
  flush();
  clip_stack_.pop_back();
  apply_clip();
}

void Painter::apply_clip() {
  if (!renderer_) return;
  if (clip_stack_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipBox& b = clip_stack_.back();
  // SDL treats an empty clip rectangle as "no clip": keep one off-screen pixel instead.
  SDL_Rect r = (b.x1 > b.x0 && b.y1 > b.y0) ? SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}
                                             : SDL_Rect{-10, -10, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

Rect Painter::clip_rect() const {
  if (clip_stack_.empty()) return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  const ClipBox& b = clip_stack_.back();
  return {static_cast<float>(b.x0), static_cast<float>(height_ - b.y1), static_cast<float>(b.x1 - b.x0),
          static_cast<float>(b.y1 - b.y0)};
}

void Painter::push_opacity(float alpha) {
  opacity_stack_.push_back(opacity_);
  opacity_ *= clampf(alpha, 0.0f, 1.0f);
}

void Painter::pop_opacity() {
  if (opacity_stack_.empty()) return;
  opacity_ = opacity_stack_.back();
  opacity_stack_.pop_back();
}

// ---------------------------------------------------------------------------------------
// Geometry core (device coordinates: top-left origin, y down)

int Painter::push_vertex(Vec2 p, Color c, float alpha_scale) {
  Vertex v;
  v.x = p.x;
  v.y = p.y;
  v.r = to_byte(c.r);
  v.g = to_byte(c.g);
  v.b = to_byte(c.b);
  v.a = to_byte(c.a * opacity_ * alpha_scale);
  v.u = 0;
  v.v = 0;
  verts_.push_back(v);
  return static_cast<int>(verts_.size()) - 1;
}

int Painter::circle_segments(float radius_px) {
  if (radius_px <= 1.0f) return 8;
  // Chord error of at most a quarter pixel.
  float step = std::acos(std::max(-1.0f, 1.0f - 0.25f / radius_px));
  int n = static_cast<int>(std::ceil(2.0f * kPi / std::max(step, 1e-3f)));
  return std::min(std::max(n, 12), 200);
}

void Painter::fan_device(const Vec2* p, const Color* cols, int n) {
  if (n < 3 || !renderer_) return;
  set_texture(nullptr);
  float area2 = 0;
  for (int i = 0; i < n; ++i) area2 += cross(p[i], p[(i + 1) % n]);
  if (std::fabs(area2) < 1e-6f) return;
  float orient = area2 > 0 ? 1.0f : -1.0f;

  // Outward edge normals.
  fan_norm_.resize(n);
  for (int i = 0; i < n; ++i) {
    Vec2 e = normalize(p[(i + 1) % n] - p[i]);
    fan_norm_[i] = Vec2{e.y, -e.x} * orient;
  }
  int base = static_cast<int>(verts_.size());
  for (int i = 0; i < n; ++i) {
    Vec2 n0 = fan_norm_[(i + n - 1) % n], n1 = fan_norm_[i];
    Vec2 dm = (n0 + n1) * 0.5f;
    float d2 = dm.dot(dm);
    dm = d2 > 1e-6f ? dm * std::min(1.0f / d2, 4.0f) : n1;
    dm = dm * (kFringe * 0.5f);
    push_vertex(p[i] - dm, cols[i]);     // inner, opaque
    push_vertex(p[i] + dm, cols[i], 0);  // outer, transparent
  }
  for (int i = 1; i + 1 < n; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + 2 * i);
    indices_.push_back(base + 2 * (i + 1));
  }
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    int ii = base + 2 * i, jj = base + 2 * j;
    indices_.insert(indices_.end(), {ii, jj, jj + 1, ii, jj + 1, ii + 1});
  }
}

void Painter::band_device(const Vec2* a, const Vec2* b, const Color* ca, const Color* cb, int n,
                          bool closed) {
  if (n < 2 || !renderer_) return;
  set_texture(nullptr);
  int base = static_cast<int>(verts_.size());
  const float hf = kFringe * 0.5f;
  for (int i = 0; i < n; ++i) {
    Vec2 w = a[i] - b[i];
    float l = w.length();
    Vec2 u = l > 1e-6f ? w / l : Vec2{0, 0};
    if (l >= kFringe) {
      push_vertex(a[i] + u * hf, ca[i], 0);
      push_vertex(a[i] - u * hf, ca[i]);
      push_vertex(b[i] + u * hf, cb[i]);
      push_vertex(b[i] - u * hf, cb[i], 0);
    } else {
      // Thinner than the fringe: one soft ridge whose strength is the band's coverage.
      Vec2 m = (a[i] + b[i]) * 0.5f;
      float cov = std::max(l / kFringe, 0.0f);
      push_vertex(m + u * hf * 2.0f, ca[i], 0);
      push_vertex(m, ca[i], cov);
      push_vertex(m, cb[i], cov);
      push_vertex(m - u * hf * 2.0f, cb[i], 0);
    }
  }
  int segs = closed ? n : n - 1;
  for (int i = 0; i < segs; ++i) {
    int p = base + 4 * i, q = base + 4 * ((i + 1) % n);
    for (int k = 0; k < 3; ++k)
      indices_.insert(indices_.end(), {p + k, q + k, q + k + 1, p + k, q + k + 1, p + k + 1});
  }
}

void Painter::cap_device(Vec2 c, Vec2 dir, float half_w, Color col, float alpha_scale) {
  // Half disc beyond the end point, matching the band's end vertices.
  Vec2 nrm{-dir.y, dir.x};
  float r_in = std::max(half_w - kFringe * 0.5f, 0.0f), r_out = half_w + kFringe * 0.5f;
  int segs = std::max(circle_segments(half_w) / 2, 4);
  int base = static_cast<int>(verts_.size());
  // The centre sits half a pixel back inside the band so the seam has no T-junction gaps.
  push_vertex(c - dir * (kFringe * 0.5f), col, alpha_scale);
  for (int i = 0; i <= segs; ++i) {
    float t = kPi * static_cast<float>(i) / segs;
    Vec2 v = nrm * std::cos(t) + dir * std::sin(t);
    push_vertex(c + v * r_in, col, alpha_scale);
    push_vertex(c + v * r_out, col, 0);
  }
  for (int i = 0; i < segs; ++i) {
    int p = base + 1 + 2 * i, q = p + 2;
    indices_.insert(indices_.end(), {base, p, q, p, q, q + 1, p, q + 1, p + 1});
  }
}

void Painter::stroke_device(const Vec2* p, const Color* cols, int n, float width_px, bool closed,
                            LineCap cap) {
  if (n < 2 || !renderer_) return;
  float hw = width_px * 0.5f;
  float alpha_scale = 1.0f;
  if (width_px < kFringe) {
    // Thin line: draw at fringe width, fainter.
    alpha_scale = std::max(width_px, 0.0f) / kFringe;
    hw = kFringe * 0.5f;
  }
  // Segment directions and miter normals.
  dir_.resize(n);  // directions
  int segs = closed ? n : n - 1;
  for (int i = 0; i < segs; ++i) dir_[i] = normalize(p[(i + 1) % n] - p[i]);
  if (!closed) dir_[n - 1] = dir_[n - 2];

  // Find a start for closed paths that is a sharp corner, so pieces need no wrap-around.
  auto turn_cos = [&](int i) {  // cosine-like measure of the join at vertex i
    Vec2 d0 = dir_[(i + n - 1) % n], d1 = dir_[i];
    return d0.dot(d1);
  };
  bool any_sharp = false;
  for (int i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
    if (turn_cos(i) < -kSharpJoin) any_sharp = true;

  side_a_.resize(n + 1);
  side_b_.resize(n + 1);
  side_cols_.resize(n + 1);
  auto emit_run = [&](int first, int count, bool run_closed, bool cap_start, bool cap_end) {
    // Vertices first..first+count-1 (mod n), miter-joined.
    for (int k = 0; k < count; ++k) {
      int i = (first + k) % n;
      Vec2 nrm;
      Vec2 d1 = dir_[i];
      bool has_prev = run_closed || k > 0;
      bool has_next = run_closed || k + 1 < count;
      if (has_prev && has_next) {
        Vec2 d0 = dir_[(i + n - 1) % n];
        Vec2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
        Vec2 dm = (n0 + n1) * 0.5f;
        float d2 = dm.dot(dm);
        nrm = d2 > 1e-6f ? dm * std::min(1.0f / d2, 4.0f) : n1;
      } else if (has_next) {
        nrm = {-d1.y, d1.x};
      } else {
        Vec2 d0 = dir_[(i + n - 1) % n];
        nrm = {-d0.y, d0.x};
      }
      side_a_[k] = p[i] + nrm * hw;
      side_b_[k] = p[i] - nrm * hw;
      side_cols_[k] = cols[i];
    }
    if (alpha_scale < 1.0f) {
      for (int k = 0; k < count; ++k) side_cols_[k].a *= alpha_scale;
    }
    band_device(side_a_.data(), side_b_.data(), side_cols_.data(), side_cols_.data(), count, run_closed);
    if (!run_closed && cap == LineCap::Round) {
      int i0 = first % n, i1 = (first + count - 1) % n;
      if (cap_start) cap_device(p[i0], -dir_[i0], hw, cols[i0], alpha_scale);
      if (cap_end) cap_device(p[i1], dir_[(i1 + n - 1) % n], hw, cols[i1], alpha_scale);
    }
  };

  if (!any_sharp) {
    emit_run(0, n, closed, true, true);
    return;
  }
  // Split at sharp joins; with round caps the pieces meet in a disc.
  int start = 0;
  if (closed) {
    for (int i = 0; i < n; ++i)
      if (turn_cos(i) < -kSharpJoin) {
        start = i;
        break;
      }
  }
  int total = closed ? n + 1 : n;  // closed paths revisit their start
  int run_begin = 0;
  for (int k = 1; k < total; ++k) {
    int i = (start + k) % n;
    bool last = k == total - 1;
    bool sharp = !last && turn_cos(i) < -kSharpJoin;
    if (sharp || last) {
      bool cap_s = !closed && run_begin == 0;
      bool cap_e = !closed && last;
      emit_run(start + run_begin, k - run_begin + 1, false, cap_s, cap_e);
      if (sharp && cap == LineCap::Round) {
        // Round join.
        int segs_c = circle_segments(hw);
        join_pts_.resize(segs_c);
        join_cols_.resize(segs_c);
        for (int s = 0; s < segs_c; ++s) {
          float t = 2.0f * kPi * static_cast<float>(s) / segs_c;
          join_pts_[s] = p[i] + Vec2{std::cos(t), std::sin(t)} * hw;
          join_cols_[s] = cols[i];
          join_cols_[s].a *= alpha_scale;
        }
        fan_device(join_pts_.data(), join_cols_.data(), segs_c);
      }
      run_begin = k;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Conversions from painter coordinates

void Painter::to_device(const Vec2* pts, int n) {
  dev_.resize(n);
  for (int i = 0; i < n; ++i) dev_[i] = xf_.apply(pts[i]);
}

void Painter::paint_colors(const Vec2* pts, int n, const Paint& p) {
  cols_.resize(n);
  for (int i = 0; i < n; ++i) cols_[i] = p.at(pts[i]);
}

void Painter::ellipse_points(Vec2 c, Vec2 radii, float rotation_deg, float start_deg, float sweep_deg,
                             int segs, std::vector<Vec2>& out) const {
  float cr = std::cos(rotation_deg * kDeg2Rad), sr = std::sin(rotation_deg * kDeg2Rad);
  bool full = std::fabs(sweep_deg) >= 360.0f;
  int count = full ? segs : segs + 1;
  out.resize(count);
  for (int i = 0; i < count; ++i) {
    float t = (start_deg + sweep_deg * static_cast<float>(i) / segs) * kDeg2Rad;
    Vec2 l{std::cos(t) * radii.x, std::sin(t) * radii.y};
    out[i] = c + Vec2{l.x * cr - l.y * sr, l.x * sr + l.y * cr};
  }
}

void Painter::rounded_rect_points(const Rect& r, float radius, float rotation_deg,
                                  std::vector<Vec2>& out) const {
  float rad = clampf(radius, 0.0f, std::min(std::fabs(r.w), std::fabs(r.h)) * 0.5f);
  Vec2 c = r.center();
  float hx = std::fabs(r.w) * 0.5f, hy = std::fabs(r.h) * 0.5f;
  float cr = std::cos(rotation_deg * kDeg2Rad), sr = std::sin(rotation_deg * kDeg2Rad);
  float rad_px = rad * transform_scale();
  int per = rad_px < 0.5f ? 0 : std::max(circle_segments(rad_px) / 4, 2);
  out.clear();
  const Vec2 corners[4] = {{hx - rad, -hy + rad}, {hx - rad, hy - rad}, {-hx + rad, hy - rad}, {-hx + rad, -hy + rad}};
  const float start[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= per; ++i) {
      float t = (start[k] + 90.0f * (per ? static_cast<float>(i) / per : 0.0f)) * kDeg2Rad;
      Vec2 l = corners[k] + Vec2{std::cos(t), std::sin(t)} * rad;
      out.push_back(c + Vec2{l.x * cr - l.y * sr, l.x * sr + l.y * cr});
      if (per == 0) break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Filled shapes

void Painter::fill_fan(const Vec2* pts, const Color* colors, int n) {
  to_device(pts, n);
  fan_device(dev_.data(), colors, n);
}

void Painter::fill_band(const Vec2* a, const Vec2* b, const Color* ca, const Color* cb, int n, bool closed) {
  dev_.resize(n);
  dev2_.resize(n);
  for (int i = 0; i < n; ++i) {
    dev_[i] = xf_.apply(a[i]);
    dev2_[i] = xf_.apply(b[i]);
  }
  band_device(dev_.data(), dev2_.data(), ca, cb, n, closed);
}

void Painter::fill_polygon(const Vec2* pts, int n, const Paint& p) {
  if (n < 3) return;
  paint_colors(pts, n, p);
  to_device(pts, n);
  fan_device(dev_.data(), cols_.data(), n);
}

void Painter::fill_polygon(std::initializer_list<Vec2> pts, const Paint& p) {
  fill_polygon(pts.begin(), static_cast<int>(pts.size()), p);
}

void Painter::fill_rect(const Rect& r, const Paint& p) {
  const Vec2 q[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.top()}, {r.x, r.top()}};
  fill_polygon(q, 4, p);
}

void Painter::fill_rounded_rect(const Rect& r, float radius, const Paint& p, float rotation_deg) {
  rounded_rect_points(r, radius, rotation_deg, pts_);
  fill_polygon(pts_.data(), static_cast<int>(pts_.size()), p);
}

void Painter::fill_ellipse(Vec2 c, Vec2 radii, const Paint& p, float rotation_deg) {
  int segs = circle_segments(std::max(std::fabs(radii.x), std::fabs(radii.y)) * transform_scale());
  ellipse_points(c, radii, rotation_deg, 0, 360, segs, pts_);
  fill_polygon(pts_.data(), static_cast<int>(pts_.size()), p);
}

void Painter::fill_circle(Vec2 c, float radius, const Paint& p) { fill_ellipse(c, {radius, radius}, p); }

void Painter::fill_pie(Vec2 c, float radius, float start_deg, float end_deg, const Paint& p) {
  float sweep = end_deg - start_deg;
  if (std::fabs(sweep) >= 360.0f) {
    fill_circle(c, radius, p);
    return;
  }
  if (std::fabs(sweep) < 1e-3f) return;
  int full = circle_segments(radius * transform_scale());
  int segs = std::max(2, static_cast<int>(std::ceil(full * std::fabs(sweep) / 360.0f)));
  ellipse_points(c, {radius, radius}, 0, start_deg, sweep, segs, pts_);
  pts_.insert(pts_.begin(), c);
  fill_polygon(pts_.data(), static_cast<int>(pts_.size()), p);
}

void Painter::fill_arc(Vec2 c, float radius, float thickness, float start_deg, float end_deg,
                       const Paint& p, LineCap cap) {
  float sweep = end_deg - start_deg;
  if (std::fabs(sweep) < 1e-3f) return;
  bool full = std::fabs(sweep) >= 360.0f;
  if (full) sweep = 360.0f;
  float s = transform_scale();
  int all = circle_segments((radius + thickness * 0.5f) * s);
  int segs = full ? all : std::max(2, static_cast<int>(std::ceil(all * std::fabs(sweep) / 360.0f)));
  float ro = radius + thickness * 0.5f, ri = std::max(radius - thickness * 0.5f, 0.0f);
  ellipse_points(c, {ro, ro}, 0, start_deg, sweep, segs, pts_);
  ellipse_points(c, {ri, ri}, 0, start_deg, sweep, segs, pts2_);
  int n = static_cast<int>(pts_.size());
  cols_.resize(n);
  cols2_.resize(n);
  for (int i = 0; i < n; ++i) {
    cols_[i] = p.at(pts_[i]);
    cols2_[i] = p.at(pts2_[i]);
  }
  dev_.resize(n);
  dev2_.resize(n);
  for (int i = 0; i < n; ++i) {
    dev_[i] = xf_.apply(pts_[i]);
    dev2_[i] = xf_.apply(pts2_[i]);
  }
  band_device(dev_.data(), dev2_.data(), cols_.data(), cols2_.data(), n, full);
  if (!full && cap == LineCap::Round) {
    for (int end = 0; end < 2; ++end) {
      float ang = (end == 0 ? start_deg : end_deg) * kDeg2Rad;
      Vec2 mid = c + Vec2{std::cos(ang), std::sin(ang)} * radius;
      Vec2 tan{-std::sin(ang), std::cos(ang)};
      if ((end == 0) == (sweep > 0)) tan = -tan;  // pointing out of the arc
      Vec2 dm = xf_.apply(mid);
      Vec2 dt = normalize(xf_.apply(mid + tan) - dm);
      cap_device(dm, dt, thickness * 0.5f * s, p.at(mid), 1.0f);
    }
  }
}

void Painter::fill_ring(Vec2 c, float radius, float thickness, const Paint& p) {
  fill_arc(c, radius, thickness, 0, 360, p);
}

// ---------------------------------------------------------------------------------------
// Lines and outlines

void Painter::polyline(const Vec2* pts, int n, float width, const Paint& p, bool closed, LineCap cap) {
  if (n < 2) return;
  paint_colors(pts, n, p);
  to_device(pts, n);
  stroke_device(dev_.data(), cols_.data(), n, width * transform_scale(), closed, cap);
}

void Painter::stroke_colored(const Vec2* pts, const Color* colors, int n, float width, bool closed,
                             LineCap cap) {
  if (n < 2) return;
  to_device(pts, n);
  stroke_device(dev_.data(), colors, n, width * transform_scale(), closed, cap);
}

void Painter::polyline(std::initializer_list<Vec2> pts, float width, const Paint& p, bool closed,
                       LineCap cap) {
  polyline(pts.begin(), static_cast<int>(pts.size()), width, p, closed, cap);
}

void Painter::line(Vec2 a, Vec2 b, float width, const Paint& p, LineCap cap) {
  const Vec2 q[2] = {a, b};
  polyline(q, 2, width, p, false, cap);
}

void Painter::stroke_polygon(const Vec2* pts, int n, float width, const Paint& p) {
  polyline(pts, n, width, p, true, LineCap::Butt);
}

void Painter::stroke_rect(const Rect& r, float width, const Paint& p) {
  const Vec2 q[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.top()}, {r.x, r.top()}};
  polyline(q, 4, width, p, true, LineCap::Butt);
}

void Painter::stroke_rounded_rect(const Rect& r, float radius, float width, const Paint& p,
                                  float rotation_deg) {
  rounded_rect_points(r, radius, rotation_deg, pts_);
  polyline(pts_.data(), static_cast<int>(pts_.size()), width, p, true, LineCap::Butt);
}

void Painter::stroke_ellipse(Vec2 c, Vec2 radii, float width, const Paint& p, float rotation_deg) {
  int segs = circle_segments(std::max(std::fabs(radii.x), std::fabs(radii.y)) * transform_scale());
  ellipse_points(c, radii, rotation_deg, 0, 360, segs, pts_);
  polyline(pts_.data(), static_cast<int>(pts_.size()), width, p, true, LineCap::Butt);
}

void Painter::stroke_circle(Vec2 c, float radius, float width, const Paint& p) {
  if (!p.gradient) {
    fill_arc(c, radius, width, 0, 360, p);
    return;
  }
  stroke_ellipse(c, {radius, radius}, width, p);
}

// ---------------------------------------------------------------------------------------
// Text, pictures, textures

void Painter::draw_texture(SDL_Texture* tex, const Rect& dst, Color tint) {
  if (!tex || !renderer_) return;
  Vec2 q[4] = {xf_.apply({dst.x, dst.y}), xf_.apply({dst.right(), dst.y}), xf_.apply({dst.right(), dst.top()}),
               xf_.apply({dst.x, dst.top()})};
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  set_texture(tex);
  int base = static_cast<int>(verts_.size());
  for (int i = 0; i < 4; ++i) {
    int k = push_vertex(q[i], tint);
    verts_[k].u = uv[i][0];
    verts_[k].v = uv[i][1];
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Painter::draw_text(std::string_view text, const Rect& box, const TextStyle& style) {
  if (!text_ || !text_->ready() || text.empty() || !renderer_) return;
  float s = transform_scale();
  if (s <= 1e-6f) return;
  int px = std::max(1, static_cast<int>(std::lround(style.size * s)));
  int wrap = style.wrap ? std::max(1, static_cast<int>(box.w * s)) : 0;
  const TextSystem::Image* img = text_->get(text, px, wrap, style.halign);
  if (!img || !img->texture) return;
  float w = img->width / s, h = img->height / s;
  float x = style.halign == HAlign::Left ? box.x : style.halign == HAlign::Right ? box.right() - w
                                                                                : box.x + (box.w - w) * 0.5f;
  float y = style.valign == VAlign::Bottom ? box.y : style.valign == VAlign::Top ? box.top() - h
                                                                                : box.y + (box.h - h) * 0.5f;
  bool axis_aligned = std::fabs(xf_.b) < 1e-6f && std::fabs(xf_.c) < 1e-6f;
  if (axis_aligned) {
    // Snap to whole pixels so glyphs stay crisp.
    Vec2 d = xf_.apply({x, y + h});  // device top-left corner
    float dx = std::round(std::min(d.x, d.x + xf_.a * w)), dy = std::round(std::min(d.y, d.y - xf_.d * h));
    Affine saved = xf_;
    xf_ = Affine{1, 0, 0, -1, 0, static_cast<float>(height_)};
    draw_texture(img->texture, Rect{dx, height_ - dy - img->height, static_cast<float>(img->width),
                                    static_cast<float>(img->height)},
                 style.color);
    xf_ = saved;
    return;
  }
  draw_texture(img->texture, Rect{x, y, w, h}, style.color);
}

Vec2 Painter::measure_text(std::string_view text, float size, float wrap_width) const {
  if (!text_ || !text_->ready() || text.empty()) return {0, 0};
  float s = transform_scale();
  if (s <= 1e-6f) return {0, 0};
  int px = std::max(1, static_cast<int>(std::lround(size * s)));
  int wrap = wrap_width > 0 ? std::max(1, static_cast<int>(wrap_width * s)) : 0;
  return text_->measure(text, px, wrap) / s;
}

void Painter::draw_picture(const Picture& pic, const Rect& box) {
  if (pic) pic(*this, box);
}

}  // namespace eng
