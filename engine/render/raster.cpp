#include "engine/render/raster.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/render/blend.h"

namespace eng::detail {

namespace {

// Coverage up to this is dropped. At full alpha it would come to 255 / 512 + 0.5 = 0.998, which
// truncates to alpha 0 anyway.
constexpr float kEps = 1.0f / 512.0f;

// std::floor's value (a call into the maths library at the default x86-64 flags) for the
// clipped coordinates the cells are made from, far inside an int's range.
inline int floor_int(float v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<float>(i) > v);
}

inline uint8_t byte_of(float v) {
  return static_cast<uint8_t>(clampf(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Packs as 0xRRGGBBAA, so opaque red is 0xFF0000FF. Canvas pixels are ARGB instead; blend_span
// converts between the two.
inline uint32_t pack(Color c) {
  return (uint32_t{byte_of(c.r)} << 24) | (uint32_t{byte_of(c.g)} << 16) |
         (uint32_t{byte_of(c.b)} << 8) | uint32_t{byte_of(c.a)};
}

// A colour as the blends of soft edges take it.
struct Rgb {
  uint32_t r, g, b;
#ifdef UPDRAFT_BLEND_VECTORS
  vec::u16x8 lanes;
#endif
  Rgb(uint32_t r_, uint32_t g_, uint32_t b_) : r(r_), g(g_), b(b_) {
#ifdef UPDRAFT_BLEND_VECTORS
    lanes = vec::u16x8{static_cast<uint16_t>(b),
                       static_cast<uint16_t>(g),
                       static_cast<uint16_t>(r),
                       0,
                       0,
                       0,
                       0,
                       0};
#endif
  }
};

// Rows of soft edges: a pixel or a few, each of its own alpha (1..254).
inline uint32_t edge_pixel(uint32_t d, const Rgb& c, uint32_t a) {
#ifdef UPDRAFT_BLEND_VECTORS
  return blend_one_lanes(d, c.lanes, a);
#else
  return blend_one(d, c.r, c.g, c.b, a);
#endif
}

inline void blend_run(uint32_t* px, int n, const Rgb& c, uint32_t a) {
  if (n < 4) {
    for (int i = 0; i < n; ++i) px[i] = edge_pixel(px[i], c, a);
    return;
  }
  blend_row(px, n, c.r, c.g, c.b, a);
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
  blend_run(px, n, Rgb(r, g, b), a);
  return false;
}

Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Colour fields

Color ColorField::at(float x, float y) const {
  // Ramp holds its end colours outside 0..1. Affine is not limited here and can leave the colour
  // range, so its users clamp when they convert to bytes.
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

// The fastest channel's change per pixel in byte steps, which the fills multiply by a run's length
// to choose how finely to colour it. A black to white ramp with tx 0.01 gives 2.55. Clamping is
// ignored, so for a ramp this is an upper bound.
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
  // Only running sums are kept, so points can come in any order and need no storage. They are
  // doubles because the variances are small differences between large squares.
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
    // Variances and covariance, each the mean of the products minus the product of the means.
    double cxx = sxx / n - mx * mx, cxy = sxy / n - mx * my, cyy = syy / n - my * my;
    // Zero when the points lie on one line, where the two slopes can't be told apart. The test
    // below scales with the variances so that it also works for large coordinates.
    double det = cxx * cyy - cxy * cxy;
    float out0[4], outx[4], outy[4];
    for (int k = 0; k < 4; ++k) {
      double mv = sv[k] / n;
      double cxv = sxv[k] / n - mx * mv, cyv = syv[k] / n - my * mv;
      double kx = 0, ky = 0;
      if (std::fabs(det) > 1e-9 * std::max(1.0, cxx * cyy)) {
        // Solves the two equations by Cramer's rule. Points (0,0), (10,0), (0,10) with values 0,
        // 1, 0 give kx = 0.1 and ky = 0.
        kx = (cxv * cyy - cyv * cxy) / det;
        ky = (cyv * cxx - cxv * cxy) / det;
      } else if (cxx + cyy > 1e-9) {
        // Points on a line: a ramp along it.
        double dx = std::sqrt(std::max(cxx, 0.0)), dy = std::sqrt(std::max(cyy, 0.0));
        // The square roots lose the sign; a negative covariance means y falls as x grows.
        if (cxy < 0) dy = -dy;
        double l2 = dx * dx + dy * dy;  // variance along the line
        // One l2 is the variance, the other makes up for (dx, dy) not being a unit vector. Points
        // (0,0) and (10,0) with values 0 and 1 give dx = 5, l2 = 25, k = 0.02 and so kx = 0.1.
        double k = (cxv * dx + cyv * dy) / (l2 * l2);
        kx = k * dx;
        ky = k * dy;
      }
      // Moves the origin from the mean point to (0,0), the form at() evaluates. If all points
      // coincide both slopes are 0 and this is the mean colour.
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

// Equal colours stay Uniform, which the fills handle fastest. No points or a single point also end
// there, so solve never divides by a zero count.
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

// Fits one field to two point lists of the same length n, as fit does for one.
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
  // The right and bottom limits are exclusive. An inverted clip collapses to an empty one, which
  // build_runs rejects.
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
  // Started at its lowest point (a hole at its highest), a contour goes up its left side
  // before it comes down its right one, so most rows get their cells in column order and
  // their sort has little to move. Ties go to the point met first in the order stored.
  const float sy = solid ? 1.0f : -1.0f;
  int k = 0;
  if (reverse) {
    for (int i = 1; i < n; ++i)
      if (sy * p[i].y >= sy * p[k].y) k = i;
    for (int i = k; i >= 0; --i) pts_.push_back(p[i]);
    for (int i = n - 1; i > k; --i) pts_.push_back(p[i]);
  } else {
    for (int i = 1; i < n; ++i)
      if (sy * p[i].y > sy * p[k].y) k = i;
    pts_.insert(pts_.end(), p + k, p + n);
    pts_.insert(pts_.end(), p, p + k);
  }
}

// Makes the cells of a path's edges. Everything it works with lives in locals (registers),
// not in the rasteriser, whose fields every store of a cell might otherwise overwrite.
struct Raster::Maker {
  std::vector<Cell>* store;
  Cell *first, *out, *end;  // the store's cells, the next free one, its end
  int* count;               // cells of each row, from row0
  int row0;
  unsigned rows;
  float xlo, xhi, ylo, yhi;  // the clip

  // Room for `n` more cells (checked once an edge, not once a cell).
  void reserve(size_t n) {
    if (static_cast<size_t>(end - out) >= n) return;
    const size_t used = static_cast<size_t>(out - first);
    store->resize(std::max({size_t{1024}, store->size() * 2, used + n}));
    first = store->data();
    out = first + used;
    end = first + store->size();
  }

  void line_cells(float x0, float y0, float x1, float y1) {
    float sign = 1;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      sign = -1;
    }
    // A cell for each row and each column crossed, and a few for roundings.
    reserve(static_cast<size_t>(y1 - y0) + static_cast<size_t>(std::fabs(x1 - x0)) + 8);
    // Kept in locals while the cells are stored: those stores cannot overwrite them.
    Cell* o = out;
    int* const cnt = count;
    const int r0 = row0;
    bool joins = o != first;  // the first cell may go on in the last one
    // One piece of the edge inside a pixel row, from column ca to cb; fy are heights inside
    // the row (0..1). Each boundary's height is taken from the piece's start, as it always
    // was: the bytes of the pictures depend on it.
    auto row_cells = [&](int row, float xa, int ca, float fya, float xb, int cb, float fyb)
        __attribute__((always_inline)) {
      const float dy = fyb - fya;
      if (dy <= 0) return;
      if (ca == cb) {  // a steep edge: one cell a row
        const float cover = sign * dy, area = cover * ((xa - ca) + (xb - ca)) * 0.5f;
        if (joins) {
          joins = false;
          if (o[-1].x == ca && o[-1].row == row) {
            o[-1].cover += cover;
            o[-1].area += area;
            return;
          }
        }
        *o++ = {row, ca, cover, area};
        ++cnt[row - r0];
        return;
      }
      Cell* const s = o;
      {
        const float dydx = dy / (xb - xa);
        float x = xa, fy = fya;
        int c = ca;
        if (xb > xa) {
          for (float boundary = static_cast<float>(c + 1); xb > boundary;
               boundary = static_cast<float>(c + 1)) {
            const float nfy = fya + (boundary - xa) * dydx, d = nfy - fy;
            *o++ = {row, c, sign * d, sign * d * ((x - c) + (boundary - c)) * 0.5f};
            x = boundary;
            fy = nfy;
            ++c;
          }
        } else {
          for (float boundary = static_cast<float>(c); xb < boundary;
               boundary = static_cast<float>(c)) {
            const float nfy = fya + (boundary - xa) * dydx, d = nfy - fy;
            *o++ = {row, c, sign * d, sign * d * ((x - c) + (boundary - c)) * 0.5f};
            x = boundary;
            fy = nfy;
            --c;
          }
        }
        const float d = fyb - fy;
        *o++ = {row, c, sign * d, sign * d * ((x - c) + (xb - c)) * 0.5f};
      }
      if (joins) {
        // An edge going on into the cell the last one left off in (the next edge of a
        // contour, a piece of the clip): the sums are those the sweep would make, in the
        // same order. The later cells of an edge all differ from the one before them.
        joins = false;
        if (s[-1].x == s->x && s[-1].row == row) {
          s[-1].cover += s->cover;
          s[-1].area += s->area;
          for (Cell* p = s + 1; p < o; ++p) p[-1] = *p;
          --o;
        }
      }
      // Cells of an edge going left, made from right to left, are stored left to right:
      // the rows' sort then has less to move (equal columns never meet within one piece).
      if (xb < xa)
        for (Cell *l = s, *r = o - 1; l < r; ++l, --r) std::swap(*l, *r);
      cnt[row - r0] += static_cast<int>(o - s);
    };
    float dxdy = (x1 - x0) / (y1 - y0);
    int row = floor_int(y0);
    float y = y0, x = x0;
    // Rows past the clip (by a rounding of the clipped edge) show nothing: the row the
    // edge enters, and where it leaves (it covers every row up to its end).
    if (row < r0) {
      if (y1 <= static_cast<float>(r0)) return;
      row = r0;
      y = static_cast<float>(row);
      x = x0 + (y - y0) * dxdy;
    }
    const int stop = std::min(r0 + static_cast<int>(rows), -floor_int(-y1));
    int cx = floor_int(x);
    for (; row < stop; ++row) {
      float yn = std::min(static_cast<float>(row + 1), y1);
      float xn = x0 + (yn - y0) * dxdy;
      int cn = floor_int(xn);
      row_cells(row, x, cx, y - row, xn, cn, yn - row);
      y = yn;
      x = xn;
      cx = cn;
    }
    out = o;
  }

  void add_line(Vec2 a, Vec2 b) {
    if (a.y == b.y) return;
    // Rows outside the clip matter to nothing.
    float y0 = a.y, y1 = b.y, x0 = a.x, x1 = b.x;
    if (std::max(y0, y1) <= ylo || std::min(y0, y1) >= yhi) return;
    auto x_at = [&](float y) { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); };
    float sy0 = clampf(y0, ylo, yhi), sy1 = clampf(y1, ylo, yhi);
    float sx0 = x_at(sy0), sx1 = x_at(sy1);
    // Left of the clip, an edge still covers what lies right of it: pin it to the clip's
    // left side. Right of the clip it covers nothing visible: pin it to the right side.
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
};

// ---------------------------------------------------------------------------------------
// Coverage: cells bucketed by row, swept into runs of equal cover that go straight to the
// pixels (or, for a renderer, into a list first)

bool Raster::build_cells() {
  if (starts_.empty() || cx1_ <= cx0_ || cy1_ <= cy0_) {
    begin();
    return false;
  }
  // The rows the path can touch: each of them counts its cells as they are made.
  float ymin = pts_[0].y, ymax = ymin;
  for (const Vec2& p : pts_) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  row0_ = std::max(cy0_, floor_int(ymin));
  rows_ = std::min(cy1_, floor_int(ymax) + 1) - row0_;
  if (rows_ <= 0) {
    begin();
    return false;
  }
  row_start_.assign(static_cast<size_t>(rows_) + 1, 0);
  Maker m{&made_,
          made_.data(),
          made_.data(),
          made_.data() + made_.size(),
          row_start_.data(),
          row0_,
          static_cast<unsigned>(rows_),
          static_cast<float>(cx0_),
          static_cast<float>(cx1_),
          static_cast<float>(cy0_),
          static_cast<float>(cy1_)};
  for (size_t c = 0; c < starts_.size(); ++c) {
    const Vec2* p = pts_.data() + starts_[c];
    const int n = counts_[c];
    for (int i = 0; i + 1 < n; ++i) m.add_line(p[i], p[i + 1]);
    m.add_line(p[n - 1], p[0]);
  }
  begin();
  made_n_ = static_cast<size_t>(m.out - m.first);
  if (!made_n_) return false;
  // Counts to ends of rows, then each cell into its row from the back: rows keep the order
  // the cells were made in, which the sums of a cell's pieces depend on.
  for (int r = 1; r < rows_; ++r) row_start_[static_cast<size_t>(r)] += row_start_[r - 1];
  row_start_[static_cast<size_t>(rows_)] = static_cast<int>(made_n_);
  if (cells_.size() < made_n_) cells_.resize(made_n_);
  Cell* const out = cells_.data();
  int* const end = row_start_.data();
  const int row0 = row0_;
  for (const Cell* c = made_.data() + made_n_; c-- != made_.data();) out[--end[c->row - row0]] = *c;
  return true;
}

// Sweeps rows [y0, y1) of the cells: coverage inside a cell is what came from the left plus
// its own share; past it, the running cover holds until the next cell. Neighbouring runs of
// nearly equal cover are joined before `draw(x0, x1, cover)` sees them; `row(y)` comes
// before a row's first run.
template <class Row, class Draw>
void Raster::sweep(int y0, int y1, Row&& row, Draw&& draw) {
  const int r0 = std::max(y0 - row0_, 0), r1 = std::min(y1 - row0_, rows_);
  for (int r = r0; r < r1; ++r) {
    Cell* c = cells_.data() + row_start_[static_cast<size_t>(r)];
    Cell* const e = cells_.data() + row_start_[static_cast<size_t>(r) + 1];
    if (c == e) continue;
    for (Cell* i = c + 1; i < e; ++i) {  // insertion sort: rows are short and nearly ordered
      if ((i - 1)->x <= i->x) continue;
      Cell v = *i;
      Cell* j = i;
      do {
        *j = *(j - 1);
        --j;
      } while (j > c && (j - 1)->x > v.x);
      *j = v;
    }
    row(row0_ + r);
    bool held = false;  // a run waiting for its neighbour
    int hx0 = 0, hx1 = 0;
    float hcov = 0;
    auto emit = [&](int x0, int x1, float cov) {
      if (held) {
        if (hx1 + 1 == x0 && std::fabs(hcov - cov) < 0.5f / 255.0f) {
          hx1 = x1;
          return;
        }
        draw(hx0, hx1, hcov);
      }
      held = true;
      hx0 = x0;
      hx1 = x1;
      hcov = cov;
    };
    float acc = 0;
    while (c < e) {
      const int x = c->x;
      float cover = c->cover, area = c->area;  // 0 + v is v: the sums are unchanged
      for (++c; c < e && c->x == x; ++c) {
        cover += c->cover;
        area += c->area;
      }
      if (x >= cx1_) break;  // pinned to the right side: nothing visible further on
      float cv = std::min(std::fabs(acc + cover - area), 1.0f);
      if (cv > kEps && x >= cx0_) emit(x, x, cv);
      acc += cover;
      const int next = c < e ? std::min(cx1_, c->x) : cx1_;
      float a = std::min(std::fabs(acc), 1.0f);
      if (next > x + 1 && a > kEps) emit(std::max(x + 1, cx0_), next - 1, a);
    }
    if (held) draw(hx0, hx1, hcov);
  }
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
  if (!build_cells() || !t.px) return 0;
  const bool uniform = f.mode == ColorField::Uniform;
  const uint32_t ucol = pack(f.c);
  const float ua = static_cast<float>(ucol & 0xFF);  // as blend_span takes it
  const uint32_t ur = ucol >> 24, ug = (ucol >> 16) & 0xFF, ub = (ucol >> 8) & 0xFF;
  const uint32_t usolid = 0xFF000000u | (ur << 16) | (ug << 8) | ub;
  const Rgb urgb(ur, ug, ub);
  const float rate = f.x_rate();
  // The ramp's colours by parameter, made when a row first needs them (most rows of a
  // vertical blend are one colour each and never do).
  bool ramp_made = false;
  // One run's pixels; true when every one of them was simply set.
  auto draw = [&](int y, float run_cov, int x0, int x1, uint32_t* px) -> bool {
    const float cov = run_cov * alpha;
    const float yc = y + 0.5f;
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
      float tp = f.t0 + f.tx * (x0 + 0.5f) + f.ty * yc;
      for (int x = x0; x <= x1; ++x, tp += f.tx)
        put(x, ramp_[static_cast<int>(clampf(tp, 0.0f, 1.0f) * 255.0f + 0.5f)]);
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
  const int tx1 = t.x0 + t.w - 1;
  uint32_t* row = nullptr;  // the target's row being drawn
  if (uniform && !stale) {
    // One colour: most runs are a soft edge's single pixel, blended here and now.
    const int tx0 = t.x0;            // not read again after each pixel stored
    auto solid = [&](auto inside) {  // inside: the clip lies in the target
      sweep(
          t.y0, t.y0 + t.h, [&](int y) { row = t.px + static_cast<size_t>(y - t.y0) * t.pitch; },
          [&](int x0, int x1, float cov) {
            if constexpr (!decltype(inside)::value) {
              x0 = std::max(x0, tx0);
              x1 = std::min(x1, tx1);
              if (x1 < x0) return;
            }
            touched += x1 - x0 + 1;
            uint32_t* px = row + (x0 - tx0);
            const uint32_t a = static_cast<uint32_t>(ua * (cov * alpha) + 0.5f);
            if (a == 0) return;
            if (x1 == x0)
              *px = a >= 255 ? usolid : edge_pixel(*px, urgb, a);
            else if (a >= 255)
              fill_row(px, x1 - x0 + 1, usolid);
            else
              blend_run(px, x1 - x0 + 1, urgb, a);
          });
    };
    if (cx0_ >= t.x0 && cx1_ <= t.x0 + t.w)
      solid(std::true_type{});
    else
      solid(std::false_type{});
    return touched;
  }
  int y = 0;
  uint8_t* mark = nullptr;
  sweep(
      t.y0, t.y0 + t.h,
      [&](int ry) {
        y = ry;
        row = t.px + static_cast<size_t>(y - t.y0) * t.pitch;
        mark = stale ? stale + (y - t.y0) : nullptr;
      },
      [&](int x0, int x1, float cov) {
        x0 = std::max(x0, t.x0);
        x1 = std::min(x1, tx1);
        if (x1 < x0) return;
        touched += x1 - x0 + 1;
        uint32_t* px = row + (x0 - t.x0);
        if (!mark || !*mark) {
          draw(y, cov, x0, x1, px);
          return;
        }
        // The row's first pixels drawn: a run over the whole row that sets every pixel
        // leaves nothing of the clear; otherwise the row is cleared first (drawn again if
        // need be).
        *mark = 0;
        ++marks_taken;
        const bool whole = x0 == t.x0 && x1 == tx1;
        if (whole && draw(y, cov, x0, x1, px)) return;
        fill_row(row, t.w, clear);
        draw(y, cov, x0, x1, px);
      });
  return touched;
}

int Raster::fill(SDL_Renderer* r, const ColorField& f, float alpha) {
  if (!build_cells()) return 0;
  runs_.clear();
  int y = 0;
  sweep(
      cy0_, cy1_, [&](int ry) { y = ry; },
      [&](int x0, int x1, float cov) {
        runs_.push_back({x0, x1, y, cov});
      });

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
