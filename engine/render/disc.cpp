#include "engine/render/disc.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

namespace {
constexpr double kPiD = 3.14159265358979323846;

// asin to about 4e-12 without the library's call (a disc takes one for each of its rows and
// columns): an odd polynomial up to a half, fitted to Chebyshev nodes; the half-angle
// identity beyond.
double arcsine(double s) {
  auto odd = [](double t) {
    const double z = t * t;
    const double p =
        0.1666666666549233 +
        z * (0.075000005989653701 +
             z * (0.044642358463629517 +
                  z * (0.030397634207794511 +
                       z * (0.022132444614499036 +
                            z * (0.01930625018394494 +
                                 z * (0.0054432229662779719 + z * 0.029305192641913891))))));
    return t + t * z * p;
  };
  const double a = std::fabs(s);
  const double r = a <= 0.5 ? odd(a) : 0.5 * kPiD - 2 * odd(std::sqrt((1 - a) * 0.5));
  return std::copysign(r, s);
}
}  // namespace

// ∫ from −r to t of the upper half chord √(r² − u²) du, for |t| ≤ r. Doubles: a pixel's
// coverage is a small difference of areas as large as the disc.
double DiscCoverage::chord_integral(double t) const {
  const double s = t / r_;
  return 0.5 * (t * std::sqrt(std::max(0.0, r2_ - t * t)) + r2_ * arcsine(s > 1    ? 1
                                                                          : s < -1 ? -1
                                                                                   : s)) +
         0.5 * half_;
}

bool DiscCoverage::set(float cx, float cy, float r, int x0, int y0, int x1, int y1) {
  if (!(r > 0) || !std::isfinite(r) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
  cx_ = cx;
  cy_ = cy;
  r_ = r;
  r2_ = r_ * r_;
  half_ = 0.5 * kPiD * r2_;
  // The pixels the disc's box reaches, within the limits (in doubles: any centre is safe).
  auto within = [](double v, int lo, int hi) {
    return static_cast<int>(std::clamp<double>(v, lo, std::max(lo, hi)));
  };
  x0_ = within(std::floor(cx_ - r_), x0, x1);
  x1_ = within(std::ceil(cx_ + r_), x0, x1);
  y0_ = within(std::floor(cy_ - r_), y0, y1);
  y1_ = within(std::ceil(cy_ + r_), y0, y1);
  if (x1_ <= x0_ || y1_ <= y0_) {
    y0_ = y1_ = 0;
    return false;
  }
  fx_.resize(static_cast<size_t>(x1_ - x0_ + 1));
  xs_.resize(fx_.size());
  for (int x = x0_; x <= x1_; ++x) {
    xs_[x - x0_] = std::clamp(x - cx_, -r_, r_);
    fx_[x - x0_] = chord_integral(xs_[x - x0_]);
  }
  const size_t rows = static_cast<size_t>(y1_ - y0_ + 1);
  edges_.resize(rows);
  for (int y = y0_; y <= y1_; ++y) edges_[y - y0_] = edge(std::clamp(y - cy_, -r_, r_));
  cov_.resize(static_cast<size_t>(x1_ - x0_));
  return true;
}

// The part of the disc with x' ≤ X and y' ≤ Y (offsets from the centre), from F, the
// integral of the half chord h: below Y the chord at t runs from −h(t) to min(Y, h(t)), which
// is Y across the middle |t| < w (w the half chord at Y) and h(t) beyond it. Left of −w that
// is 2F(X) (Y ≥ 0) or nothing; across the middle F(X) + Y·X and a constant; right of w,
// 2F(X) or nothing and another constant.
inline double DiscCoverage::Edge::corner(double X, double fx) const {
  if (X <= -w) return twice * fx;
  if (X >= w) return twice * fx + right;
  return fx + y * X + middle;
}

DiscCoverage::Edge DiscCoverage::edge(double y) const {
  const double w = std::sqrt(std::max(0.0, r2_ - y * y));
  const double fw = chord_integral(w), fmw = half_ - fw;  // fmw = F(−w)
  if (y >= 0) return {w, 2, y, fmw + y * w, fmw - fw + 2 * y * w};
  return {w, 0, y, y * w - fmw, fw - fmw + 2 * y * w};
}

namespace {
// floor and ceil of values well inside int's range, without the library's calls.
int floor_int(double v) {
  const int i = static_cast<int>(v);
  return i - (v < i);
}
int ceil_int(double v) {
  const int i = static_cast<int>(v);
  return i + (v > i);
}
}  // namespace

DiscRow DiscCoverage::row(int y) {
  DiscRow out;
  const int k = y - y0_;
  const double v0 = y - cy_, v1 = v0 + 1;
  if (v0 >= r_ || v1 <= -r_) return out;
  // Half the disc's widest and narrowest extent across the row.
  const Edge& top = edges_[k];
  const Edge& bottom = edges_[k + 1];
  const double inner = std::min(top.w, bottom.w);
  const double outer = v0 <= 0 && v1 >= 0 ? r_ : std::max(top.w, bottom.w);
  out.x0 = std::max(x0_, floor_int(cx_ - outer));
  out.x1 = std::min(x1_, ceil_int(cx_ + outer));
  if (out.x1 <= out.x0) return DiscRow{};
  int f0 = ceil_int(cx_ - inner), f1 = floor_int(cx_ + inner);
  if (inner <= 0 || f1 <= f0) {
    f0 = f1 = out.x1;
  } else {
    f0 = std::clamp(f0, out.x0, out.x1);
    f1 = std::clamp(f1, f0, out.x1);
  }
  out.full0 = f0;
  out.full1 = f1;
  out.cov = cov_.data() + (out.x0 - x0_);
  // The row's area left of a column edge: between its two edges.
  const double* xs = xs_.data() - x0_;
  const double* fx = fx_.data() - x0_;
  float* cov = cov_.data() - x0_;
  auto edge_pixels = [&](int from, int to) {
    if (from >= to) return;
    double left = bottom.corner(xs[from], fx[from]) - top.corner(xs[from], fx[from]);
    for (int x = from; x < to; ++x) {
      const double X = xs[x + 1], f = fx[x + 1];
      const double right = bottom.corner(X, f) - top.corner(X, f);
      const double c = right - left;
      cov[x] = static_cast<float>(c < 0 ? 0 : c > 1 ? 1 : c);
      left = right;
    }
  };
  edge_pixels(out.x0, f0);
  edge_pixels(f1, out.x1);
  return out;
}

}  // namespace eng::detail
