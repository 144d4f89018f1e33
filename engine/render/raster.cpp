#include "engine/render/raster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/blend.h"

namespace eng::detail {

namespace {

constexpr int kColumnBias = 1 << 20;  // keeps columns positive inside the sort key
constexpr float kEps = 1.0f / 512.0f;

inline uint8_t byte_of(float v) {
  return static_cast<uint8_t>(clampf(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline uint32_t pack(Color c) {
  return (uint32_t{byte_of(c.r)} << 24) | (uint32_t{byte_of(c.g)} << 16) |
         (uint32_t{byte_of(c.b)} << 8) | uint32_t{byte_of(c.a)};
}

// Blends `n` pixels of colour 0xRRGGBBAA, its alpha times `cov`, into ARGB pixels. True
// when the pixels were simply set (opaque: what lay under them does not matter).
inline bool blend_span(uint32_t* px, int n, uint32_t rgba, float cov) {
  uint32_t a = static_cast<uint32_t>(static_cast<float>(rgba & 0xFF) * cov + 0.5f);
  if (a == 0) return false;
  uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
  if (a >= 255) {
    fill_row(px, n, 0xFF000000u | (r << 16) | (g << 8) | b);
    return true;
  }
  blend_row(px, n, r, g, b, a);
  return false;
}

Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Colour fields

Color ColorField::at(float x, float y) const {
  switch (mode) {
    case Uniform:
      return c;
    case Affine:
      return add(add(c0, scale(cx, x)), scale(cy, y));
    case Ramp:
      return lerp(a, b, clampf(t0 + tx * x + ty * y, 0.0f, 1.0f));
  }
  return c;
}

float ColorField::x_rate() const {
  switch (mode) {
    case Uniform:
      return 0;
    case Affine:
      return 255.0f * std::max(std::max(std::fabs(cx.r), std::fabs(cx.g)),
                               std::max(std::fabs(cx.b), std::fabs(cx.a)));
    case Ramp: {
      Color d{b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
      float m = std::max(std::max(std::fabs(d.r), std::fabs(d.g)),
                         std::max(std::fabs(d.b), std::fabs(d.a)));
      return 255.0f * m * std::fabs(tx);
    }
  }
  return 0;
}

namespace {
// Least squares for v ≈ k0 + kx·(x − mx) + ky·(y − my) over the points, per channel.
struct Fitter {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  double sv[4] = {}, sxv[4] = {}, syv[4] = {};
  void add(Vec2 p, Color c) {
    const double v[4] = {c.r, c.g, c.b, c.a};
    n += 1;
    sx += p.x;
    sy += p.y;
    sxx += double(p.x) * p.x;
    sxy += double(p.x) * p.y;
    syy += double(p.y) * p.y;
    for (int k = 0; k < 4; ++k) {
      sv[k] += v[k];
      sxv[k] += p.x * v[k];
      syv[k] += p.y * v[k];
    }
  }
  ColorField solve() const {
    ColorField f;
    double mx = sx / n, my = sy / n;
    double cxx = sxx / n - mx * mx, cxy = sxy / n - mx * my, cyy = syy / n - my * my;
    double det = cxx * cyy - cxy * cxy;
    float out0[4], outx[4], outy[4];
    for (int k = 0; k < 4; ++k) {
      double mv = sv[k] / n;
      double cxv = sxv[k] / n - mx * mv, cyv = syv[k] / n - my * mv;
      double kx = 0, ky = 0;
      if (std::fabs(det) > 1e-9 * std::max(1.0, cxx * cyy)) {
        kx = (cxv * cyy - cyv * cxy) / det;
        ky = (cyv * cxx - cxv * cxy) / det;
      } else if (cxx + cyy > 1e-9) {
        // Points on a line: a ramp along it.
        double dx = std::sqrt(std::max(cxx, 0.0)), dy = std::sqrt(std::max(cyy, 0.0));
        if (cxy < 0) dy = -dy;
        double l2 = dx * dx + dy * dy;  // variance along the line
        double k = (cxv * dx + cyv * dy) / (l2 * l2);
        kx = k * dx;
        ky = k * dy;
      }
      out0[k] = static_cast<float>(mv - kx * mx - ky * my);
      outx[k] = static_cast<float>(kx);
      outy[k] = static_cast<float>(ky);
    }
    f.mode = ColorField::Affine;
    f.c0 = {out0[0], out0[1], out0[2], out0[3]};
    f.cx = {outx[0], outx[1], outx[2], outx[3]};
    f.cy = {outy[0], outy[1], outy[2], outy[3]};
    return f;
  }
};
}  // namespace

ColorField ColorField::fit(const Vec2* pts, const Color* cols, int n) {
  ColorField f;
  f.mode = Uniform;
  f.c = n > 0 ? cols[0] : Color{};
  bool same = true;
  for (int i = 1; i < n && same; ++i) same = cols[i] == cols[0];
  if (same) return f;
  Fitter fit;
  for (int i = 0; i < n; ++i) fit.add(pts[i], cols[i]);
  return fit.solve();
}

ColorField ColorField::fit2(const Vec2* a, const Color* ca, const Vec2* b, const Color* cb, int n) {
  ColorField f;
  f.mode = Uniform;
  f.c = n > 0 ? ca[0] : Color{};
  bool same = true;
  for (int i = 0; i < n && same; ++i) same = ca[i] == f.c && cb[i] == f.c;
  if (same) return f;
  Fitter fit;
  for (int i = 0; i < n; ++i) {
    fit.add(a[i], ca[i]);
    fit.add(b[i], cb[i]);
  }
  return fit.solve();
}

// ---------------------------------------------------------------------------------------
// Path

void Raster::set_clip(int x0, int y0, int x1, int y1) {
  cx0_ = x0;
  cy0_ = y0;
  cx1_ = std::max(x0, x1);
  cy1_ = std::max(y0, y1);
}

void Raster::add_contour(const Vec2* p, int n, bool solid) {
  if (n < 3) return;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || std::fabs(p[i].x) > 1e7f ||
        std::fabs(p[i].y) > 1e7f)
      return;  // a broken transform: draw nothing rather than garbage
  float area2 = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2& a = p[i];
    const Vec2& b = p[(i + 1) % n];
    area2 += a.x * b.y - a.y * b.x;
  }
  if (std::fabs(area2) < 1e-9f) return;
  bool reverse = (area2 > 0) != solid;
  starts_.push_back(static_cast<int>(pts_.size()));
  counts_.resize(starts_.size());
  counts_.back() = n;
  if (reverse) {
    for (int i = n - 1; i >= 0; --i) pts_.push_back(p[i]);
  } else {
    pts_.insert(pts_.end(), p, p + n);
  }
}

void Raster::push_cell(int cx, int row, float cover, float area) {
  cells_.push_back(
      {(static_cast<int64_t>(row) << 32) | static_cast<int64_t>(cx + kColumnBias), cover, area});
}

// One piece of an edge inside a pixel row; fy are heights inside the row (0..1).
void Raster::row_cells(int row, float xa, float fya, float xb, float fyb, float sign) {
  float dy = fyb - fya;
  if (dy <= 0) return;
  int ca = static_cast<int>(std::floor(xa)), cb = static_cast<int>(std::floor(xb));
  if (ca == cb) {
    push_cell(ca, row, sign * dy, sign * dy * ((xa - ca) + (xb - ca)) * 0.5f);
    return;
  }
  float dydx = dy / (xb - xa);
  int step = xb > xa ? 1 : -1;
  float x = xa, fy = fya;
  int c = ca;
  for (;;) {
    float boundary = static_cast<float>(step > 0 ? c + 1 : c);
    bool last = step > 0 ? xb <= boundary : xb >= boundary;
    float nx = last ? xb : boundary;
    float nfy = last ? fyb : fya + (boundary - xa) * dydx;
    float d = nfy - fy;
    push_cell(c, row, sign * d, sign * d * ((x - c) + (nx - c)) * 0.5f);
    if (last) break;
    x = nx;
    fy = nfy;
    c += step;
    if (step < 0 && c < ca - 100000) break;  // guards against runaway on bad input
  }
}

void Raster::line_cells(float x0, float y0, float x1, float y1) {
  float sign = 1;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    sign = -1;
  }
  float dxdy = (x1 - x0) / (y1 - y0);
  int row = static_cast<int>(std::floor(y0));
  float y = y0, x = x0;
  while (y < y1) {
    float yn = std::min(static_cast<float>(row + 1), y1);
    float xn = x0 + (yn - y0) * dxdy;
    row_cells(row, x, y - row, xn, yn - row, sign);
    y = yn;
    x = xn;
    ++row;
  }
}

void Raster::add_line(Vec2 a, Vec2 b) {
  if (a.y == b.y) return;
  // Rows outside the clip matter to nothing.
  float ylo = static_cast<float>(cy0_), yhi = static_cast<float>(cy1_);
  float y0 = a.y, y1 = b.y, x0 = a.x, x1 = b.x;
  if (std::max(y0, y1) <= ylo || std::min(y0, y1) >= yhi) return;
  auto x_at = [&](float y) { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); };
  float sy0 = clampf(y0, ylo, yhi), sy1 = clampf(y1, ylo, yhi);
  float sx0 = x_at(sy0), sx1 = x_at(sy1);
  // Left of the clip, an edge still covers what lies right of it: pin it to the clip's left
  // side. Right of the clip it covers nothing visible: pin it to the right side.
  float xlo = static_cast<float>(cx0_), xhi = static_cast<float>(cx1_);
  float ts[4] = {0, 0, 0, 1};
  int nt = 1;
  if (sx0 != sx1) {
    float t0 = (xlo - sx0) / (sx1 - sx0), t1 = (xhi - sx0) / (sx1 - sx0);
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > 0 && t0 < 1) ts[nt++] = t0;
    if (t1 > 0 && t1 < 1) ts[nt++] = t1;
  }
  ts[nt++] = 1;
  for (int i = 0; i + 1 < nt; ++i) {
    float ta = ts[i], tb = ts[i + 1];
    float ya = sy0 + (sy1 - sy0) * ta, yb = sy0 + (sy1 - sy0) * tb;
    if (ya == yb) continue;
    float xa = clampf(sx0 + (sx1 - sx0) * ta, xlo, xhi),
          xb = clampf(sx0 + (sx1 - sx0) * tb, xlo, xhi);
    line_cells(xa, ya, xb, yb);
  }
}

// ---------------------------------------------------------------------------------------
// Coverage to runs to renderer calls

void Raster::emit_run(int x0, int x1, int y, float cov) {
  if (!runs_.empty()) {
    Run& last = runs_.back();
    if (last.y == y && last.x1 + 1 == x0 && std::fabs(last.cov - cov) < 0.5f / 255.0f) {
      last.x1 = x1;
      return;
    }
  }
  runs_.push_back({x0, x1, y, cov});
}

bool Raster::build_runs() {
  runs_.clear();
  if (starts_.empty() || cx1_ <= cx0_ || cy1_ <= cy0_) {
    begin();
    return false;
  }
  cells_.clear();
  for (size_t c = 0; c < starts_.size(); ++c) {
    const Vec2* p = pts_.data() + starts_[c];
    int n = counts_[c];
    for (int i = 0; i < n; ++i) add_line(p[i], p[(i + 1) % n]);
  }
  begin();
  if (cells_.empty()) return false;
  // Order cells by row (counting sort), then by column within each row (rows hold few).
  {
    int64_t rmin = cells_[0].key >> 32, rmax = rmin;
    for (const Cell& c : cells_) {
      int64_t r = c.key >> 32;
      rmin = std::min(rmin, r);
      rmax = std::max(rmax, r);
    }
    row_start_.assign(static_cast<size_t>(rmax - rmin + 2), 0);
    for (const Cell& c : cells_) ++row_start_[static_cast<size_t>((c.key >> 32) - rmin) + 1];
    for (size_t r = 1; r < row_start_.size(); ++r) row_start_[r] += row_start_[r - 1];
    sorted_.resize(cells_.size());
    row_fill_.assign(row_start_.begin(), row_start_.end() - 1);
    for (const Cell& c : cells_)
      sorted_[static_cast<size_t>(row_fill_[static_cast<size_t>((c.key >> 32) - rmin)]++)] = c;
    for (size_t r = 0; r + 1 < row_start_.size(); ++r) {
      Cell* b = sorted_.data() + row_start_[r];
      Cell* e = sorted_.data() + row_start_[r + 1];
      for (Cell* i = b + 1; i < e; ++i) {  // insertion sort: rows are short and nearly ordered
        Cell v = *i;
        Cell* j = i;
        while (j > b && (j - 1)->key > v.key) {
          *j = *(j - 1);
          --j;
        }
        *j = v;
      }
    }
    cells_.swap(sorted_);
  }

  // Sweep rows: coverage inside a cell is what came from the left plus its own share; past
  // it, the running cover holds until the next cell.
  size_t i = 0;
  while (i < cells_.size()) {
    int64_t row_key = cells_[i].key >> 32;
    int row = static_cast<int>(row_key);
    float acc = 0;
    while (i < cells_.size() && (cells_[i].key >> 32) == row_key) {
      int x = static_cast<int>(cells_[i].key & 0xFFFFFFFF) - kColumnBias;
      float cover = 0, area = 0;
      while (i < cells_.size() && cells_[i].key == ((row_key << 32) | (x + kColumnBias))) {
        cover += cells_[i].cover;
        area += cells_[i].area;
        ++i;
      }
      if (x >= cx1_) {
        // Pinned to the right side: nothing visible further on this row.
        while (i < cells_.size() && (cells_[i].key >> 32) == row_key) ++i;
        break;
      }
      float c = std::min(std::fabs(acc + cover - area), 1.0f);
      if (c > kEps && x >= cx0_) emit_run(x, x, row, c);
      acc += cover;
      int next = cx1_;
      if (i < cells_.size() && (cells_[i].key >> 32) == row_key)
        next = std::min(cx1_, static_cast<int>(cells_[i].key & 0xFFFFFFFF) - kColumnBias);
      float a = std::min(std::fabs(acc), 1.0f);
      if (next > x + 1 && a > kEps) emit_run(std::max(x + 1, cx0_), next - 1, row, a);
    }
  }
  return !runs_.empty();
}

int Raster::fill(SDL_Surface* surf, const ColorField& f, float alpha, uint8_t* stale,
                 uint32_t clear) {
  if (!surf || surf->format->BytesPerPixel != 4) {
    begin();
    return 0;
  }
  PixelTarget t{static_cast<uint32_t*>(surf->pixels), surf->pitch / 4, 0, 0, surf->w, surf->h};
  return fill(t, f, alpha, stale, clear);
}

int Raster::fill(const PixelTarget& t, const ColorField& f, float alpha, uint8_t* stale,
                 uint32_t clear) {
  if (!build_runs() || !t.px) return 0;
  const bool uniform = f.mode == ColorField::Uniform;
  const uint32_t ucol = pack(f.c);
  const float ua = static_cast<float>(ucol & 0xFF);  // as blend_span takes it
  const uint32_t ur = ucol >> 24, ug = (ucol >> 16) & 0xFF, ub = (ucol >> 8) & 0xFF;
  const uint32_t usolid = 0xFF000000u | (ur << 16) | (ug << 8) | ub;
  const float rate = f.x_rate();
  // The ramp's colours by parameter, made when a row first needs them (most rows of a
  // vertical blend are one colour each and never do).
  bool ramp_made = false;
  // One run's pixels; true when every one of them was simply set.
  auto draw = [&](const Run& run, int x0, int x1, uint32_t* px) -> bool {
    const float cov = run.cov * alpha;
    const float yc = run.y + 0.5f;
    if (uniform) return blend_span(px, x1 - x0 + 1, ucol, cov);
    // Gradients. A row whose colour hardly changes is one colour.
    int len = x1 - x0 + 1;
    if (rate * len < 0.5f) {
      Color c = f.at((x0 + x1) * 0.5f + 0.5f, yc);
      return blend_span(px, len, pack(c), cov);
    }
    // Otherwise the colour changes along the row (16.16 fixed point steps when affine).
    Color c0 = f.at(x0 + 0.5f, yc), c1 = f.at(x1 + 0.5f, yc);
    // Neighbouring pixels of equal colour are blended as one span.
    uint32_t cur = 0;
    int from = x0;
    bool solid = true;
    auto put = [&](int x, uint32_t c) {
      if (x == x0) {
        cur = c;
      } else if (c != cur) {
        solid &= blend_span(px + (from - x0), x - from, cur, cov);
        cur = c;
        from = x;
      }
    };
    if (f.mode == ColorField::Ramp) {
      // The ramp may clamp inside the row: walk the parameter.
      if (!ramp_made) {
        for (int i = 0; i < 256; ++i) ramp_[i] = pack(lerp(f.a, f.b, i / 255.0f));
        ramp_made = true;
      }
      float t = f.t0 + f.tx * (x0 + 0.5f) + f.ty * yc;
      for (int x = x0; x <= x1; ++x, t += f.tx)
        put(x, ramp_[static_cast<int>(clampf(t, 0.0f, 1.0f) * 255.0f + 0.5f)]);
    } else {
      const float inv = len > 1 ? 1.0f / (len - 1) : 0.0f;
      int32_t ch[4], st[4];
      const float a0[4] = {c0.r, c0.g, c0.b, c0.a}, a1[4] = {c1.r, c1.g, c1.b, c1.a};
      for (int k = 0; k < 4; ++k) {
        ch[k] = static_cast<int32_t>(clampf(a0[k], 0, 1) * 255.0f * 65536.0f + 32768.0f);
        st[k] = static_cast<int32_t>((clampf(a1[k], 0, 1) - clampf(a0[k], 0, 1)) * 255.0f *
                                     65536.0f * inv);
      }
      for (int x = x0; x <= x1; ++x) {
        put(x, (uint32_t(ch[0] >> 16) << 24) | (uint32_t(ch[1] >> 16) << 16) |
                   (uint32_t(ch[2] >> 16) << 8) | uint32_t(ch[3] >> 16));
        for (int k = 0; k < 4; ++k) ch[k] += st[k];
      }
    }
    solid &= blend_span(px + (from - x0), x1 + 1 - from, cur, cov);
    return solid;
  };
  int touched = 0;
  for (const Run& run : runs_) {
    if (run.y < t.y0 || run.y >= t.y0 + t.h) continue;
    int x0 = std::max(run.x0, t.x0), x1 = std::min(run.x1, t.x0 + t.w - 1);
    if (x1 < x0) continue;
    touched += x1 - x0 + 1;
    uint32_t* row = t.px + static_cast<size_t>(run.y - t.y0) * t.pitch;
    uint32_t* px = row + (x0 - t.x0);
    uint8_t* mark = stale ? stale + (run.y - t.y0) : nullptr;
    if (!mark || !*mark) {
      if (!uniform) {
        draw(run, x0, x1, px);
        continue;
      }
      // One colour: most runs are a soft edge's single pixel, blended here and now.
      const uint32_t a = static_cast<uint32_t>(ua * (run.cov * alpha) + 0.5f);
      if (a == 0) continue;
      if (x1 == x0)
        *px = a >= 255 ? usolid : blend_one(*px, ur, ug, ub, a);
      else if (a >= 255)
        fill_row(px, x1 - x0 + 1, usolid);
      else
        blend_row(px, x1 - x0 + 1, ur, ug, ub, a);
      continue;
    }
    // The row's first pixels drawn: a run over the whole row that sets every pixel leaves
    // nothing of the clear; otherwise the row is cleared first (drawn again if need be).
    *mark = 0;
    ++marks_taken;
    const bool whole = x0 == t.x0 && x1 == t.x0 + t.w - 1;
    if (whole && draw(run, x0, x1, px)) continue;
    fill_row(row, t.w, clear);
    draw(run, x0, x1, px);
  }
  return touched;
}

int Raster::fill(SDL_Renderer* r, const ColorField& f, float alpha) {
  if (!build_runs()) return 0;

  // Colours. Runs of one pixel or partial cover are the soft edges: their colours are
  // rounded a little so that they share few renderer calls.
  spans_.clear();
  for (int k = 0; k < 2; ++k) {
    quad_verts_[k].clear();
    quad_idx_[k].clear();
  }
  const float rate = f.x_rate();
  int touched = 0;
  for (const Run& run : runs_) {
    int len = run.x1 - run.x0 + 1;
    touched += len;
    float cov = run.cov * alpha;
    bool edge = run.cov < 254.5f / 255.0f;
    auto key_of = [&](Color col) {
      col.a *= cov;
      uint32_t k = pack(col);
      if (edge || (k & 0xFF) != 0xFF) {
        // Soft pixels: 32 alpha levels; colours of gradients to 6 bits.
        uint32_t a8 = k & 0xFF;
        a8 = std::min<uint32_t>(255, (a8 + 4) & ~7u);
        k = (k & 0xFFFFFF00u) | a8;
        if (f.mode != ColorField::Uniform) k &= 0xFCFCFCFFu;
      }
      return k;
    };
    float yc = run.y + 0.5f;
    int pieces = rate * len < 1.0f ? 1 : static_cast<int>(std::ceil(rate * len));
    if (pieces <= 1) {
      uint32_t k = key_of(f.at((run.x0 + run.x1) * 0.5f + 0.5f, yc));
      if (k & 0xFF) spans_.push_back({k, run.x0, run.x1, run.y});
    } else if (pieces <= 24) {
      for (int p = 0; p < pieces; ++p) {
        int a = run.x0 + (len * p) / pieces, b = run.x0 + (len * (p + 1)) / pieces - 1;
        if (b < a) continue;
        uint32_t k = key_of(f.at((a + b) * 0.5f + 0.5f, yc));
        if (k & 0xFF) spans_.push_back({k, a, b, run.y});
      }
    } else {
      // Steep gradient along the row: one interpolated quad.
      Color l = f.at(run.x0 + 0.5f, yc), rr = f.at(run.x1 + 0.5f, yc);
      l.a *= cov;
      rr.a *= cov;
      int which = (byte_of(l.a) == 255 && byte_of(rr.a) == 255) ? 0 : 1;
      auto& vv = quad_verts_[which];
      auto& ii = quad_idx_[which];
      int base = static_cast<int>(vv.size());
      auto vert = [&](float x, float y, Color c) {
        SDL_Vertex v;
        v.position = {x, y};
        v.color = {byte_of(c.r), byte_of(c.g), byte_of(c.b), byte_of(c.a)};
        v.tex_coord = {0, 0};
        vv.push_back(v);
      };
      float x0 = static_cast<float>(run.x0), x1 = static_cast<float>(run.x1 + 1),
            y0 = static_cast<float>(run.y);
      vert(x0, y0, l);
      vert(x1, y0, rr);
      vert(x1, y0 + 1, rr);
      vert(x0, y0 + 1, l);
      ii.insert(ii.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }

  // Pixels of one path never overlap, so they can be grouped by colour freely.
  std::sort(spans_.begin(), spans_.end(),
            [](const Span& a, const Span& b) { return a.color < b.color; });
  size_t s = 0;
  while (s < spans_.size()) {
    uint32_t col = spans_[s].color;
    rects_.clear();
    points_.clear();
    for (; s < spans_.size() && spans_[s].color == col; ++s) {
      const Span& sp = spans_[s];
      if (sp.x0 == sp.x1)
        points_.push_back({static_cast<float>(sp.x0), static_cast<float>(sp.y)});
      else
        rects_.push_back({static_cast<float>(sp.x0), static_cast<float>(sp.y),
                          static_cast<float>(sp.x1 - sp.x0 + 1), 1.0f});
    }
    uint8_t a8 = col & 0xFF;
    SDL_SetRenderDrawBlendMode(r, a8 == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, static_cast<uint8_t>(col >> 24), static_cast<uint8_t>(col >> 16),
                           static_cast<uint8_t>(col >> 8), a8);
    if (!rects_.empty()) {
      SDL_RenderFillRectsF(r, rects_.data(), static_cast<int>(rects_.size()));
      ++stat_commands;
    }
    if (!points_.empty()) {
      SDL_RenderDrawPointsF(r, points_.data(), static_cast<int>(points_.size()));
      ++stat_commands;
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (quad_idx_[k].empty()) continue;
    SDL_SetRenderDrawBlendMode(r, k == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, quad_verts_[k].data(), static_cast<int>(quad_verts_[k].size()),
                       quad_idx_[k].data(), static_cast<int>(quad_idx_[k].size()));
    ++stat_commands;
  }
  return touched;
}

}  // namespace eng::detail
