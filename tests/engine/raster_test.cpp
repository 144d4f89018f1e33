// The coverage rasteriser against a plain reference: each pixel's cover is the area of the
// path inside that pixel's square, found by clipping every contour to the square.
#include "engine/render/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/blend.h"

namespace {

using eng::Vec2;
using eng::detail::ColorField;
using eng::detail::PixelTarget;
using eng::detail::Raster;

// Checks the rasteriser by filling paths in white over opaque black and comparing the red byte of
// the result with a value worked out separately. For that value a contour is clipped to a pixel's
// unit square, the signed areas of solids and holes are summed, and the sum goes through the same
// integer blend arithmetic. A second test fills a target smaller than the clip and looks for
// writes outside it. Where vector blending is built in, a third compares the one-pixel blend in
// lanes with the scalar one.
struct Contour {
  std::vector<Vec2> pts;
  // False makes the contour cut a hole, whichever way its points wind.
  bool solid = true;
};

// Signed area of a contour's part inside [x0, x0 + 1] × [y0, y0 + 1] (Sutherland–Hodgman).
double area_in_pixel(const std::vector<Vec2>& pts, int x0, int y0) {
  struct P {
    double x, y;
  };
  std::vector<P> poly, next;
  for (Vec2 p : pts) poly.push_back({p.x, p.y});
  // Cuts poly by one half-plane, using next as scratch, so four calls in a row leave the part
  // inside the square. A polygon wholly outside becomes empty, later passes then do nothing, and
  // the area comes out as 0.
  auto clip = [&](auto inside, auto cross) {
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const P a = poly[i], b = poly[(i + 1) % poly.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) next.push_back(a);
      // The crossing is computed only when the two ends lie on different sides, so the divisor in
      // cross is never zero.
      if (ia != ib) next.push_back(cross(a, b));
    }
    poly.swap(next);
  };
  auto at_x = [](double x) {
    return [x](P a, P b) { return P{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  auto at_y = [](double y) {
    return [y](P a, P b) { return P{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  clip([&](P p) { return p.x >= x0; }, at_x(x0));
  clip([&](P p) { return p.x <= x0 + 1; }, at_x(x0 + 1));
  clip([&](P p) { return p.y >= y0; }, at_y(y0));
  clip([&](P p) { return p.y <= y0 + 1; }, at_y(y0 + 1));
  double a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const P p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5;
}

// Twice the signed area; the caller uses just its sign, to learn which way a contour winds. The
// products are taken in double because one case has coordinates of a million.
double shoelace(const std::vector<Vec2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 q = p[i], r = p[(i + 1) % p.size()];
    a += static_cast<double>(q.x) * r.y - static_cast<double>(r.x) * q.y;
  }
  return a;
}

std::vector<Vec2> polygon(Vec2 c, float rx, float ry, int n, float turn = 0) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    // The angles stop one step short of a full turn, since a contour closes itself from the last
    // point to the first.
    const float t = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
  }
  return p;
}

// White at full opacity over opaque black: the red channel a pixel of cover `c` gets.
int expected_red(double c) {
  // For c = 0.5 this gives a = 128; the weight is then 128 + 1 = 129 and 255 * 129 >> 8 = 128.
  // Sums above 1, where solids overlap, are capped first.
  const uint32_t a = static_cast<uint32_t>(255.0 * std::min(c, 1.0) + 0.5);
  if (a >= 255) return 255;
  // Adding a >> 7 stretches the weight so that the shift by 8 can stand in for a division by 255.
  return static_cast<int>((255 * (a + (a >> 7))) >> 8);
}

TEST(Raster, EveryPixelHasTheAreaOfThePathInsideIt) {
  constexpr int kW = 64, kH = 48;
  struct Case {
    const char* name;
    std::vector<Contour> path;
    int clip[4];    // x0, y0, x1, y1
    int tolerance;  // in 0..255 steps: float sums against exact areas
    bool visible;
  };
  const std::vector<Case> cases = {
      {"a thin sliver across many columns of few rows",
       {{{{2.3f, 3.1f}, {61.7f, 6.4f}, {2.5f, 3.9f}}}},
       {0, 0, kW, kH},
       1,
       true},
      {"a steep sliver, one cell a row",
       {{{{30.2f, 0.5f}, {31.1f, 47.5f}, {30.6f, 0.7f}}}},
       {0, 0, kW, kH},
       1,
       true},
      {"a many-sided shape crossing the clip on every side",
       {{polygon({32, 24}, 40, 30, 37, 0.1f)}},
       {5, 4, 50, 41},
       1,
       true},
      {"a square with a round hole",
       {{{{8.25f, 6.5f}, {50.75f, 6.5f}, {50.75f, 44.5f}, {8.25f, 44.5f}}},
        {polygon({29, 25}, 12.3f, 10.1f, 24), false}},
       {0, 0, kW, kH},
       1,
       true},
      {"two overlapping shapes of one winding unite",
       {{polygon({22, 24}, 14, 14, 20)}, {polygon({36, 22}, 13, 15, 19, 0.3f)}},
       {0, 0, kW, kH},
       1,
       true},
      {"a band whose sides lie a million pixels away",
       {{{{-1e6f, 10.5f}, {1e6f, 10.5f}, {1e6f, 20.25f}, {-1e6f, 20.25f}}}},
       {0, 0, kW, kH},
       0,
       true},
      {"a shape below and right of the target",
       {{{{70.f, 50.f}, {90.f, 50.f}, {90.f, 70.f}}}},
       {0, 0, kW, kH},
       0,
       false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> px(kW * kH, 0xFF000000u);
    Raster r;
    r.set_clip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    for (const Contour& k : c.path)
      r.add_contour(k.pts.data(), static_cast<int>(k.pts.size()), k.solid);
    ColorField f;
    f.c = {1, 1, 1, 1};
    r.fill(PixelTarget{px.data(), kW, 0, 0, kW, kH}, f, 1.0f);
    EXPECT_TRUE(r.empty());  // the path is used up
    int worst = 0, drawn = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The clip's right and bottom bounds are exclusive.
        const bool in_clip = x >= c.clip[0] && x < c.clip[2] && y >= c.clip[1] && y < c.clip[3];
        double cover = 0;
        if (in_clip) {
          // Solids count positive and holes negative, whichever way they were given.
          for (const Contour& k : c.path)
            cover += (shoelace(k.pts) > 0) == k.solid ? area_in_pixel(k.pts, x, y)
                                                      : -area_in_pixel(k.pts, x, y);
          // A hole reaching past its solid would make the sum negative; such a pixel is simply
          // empty.
          cover = std::max(cover, 0.0);
        }
        const uint32_t got = px[static_cast<size_t>(y) * kW + x];
        const int red = static_cast<int>((got >> 16) & 0xFF);
        drawn += red > 0;
        // Covers up to 1/512 count as nothing, which agrees with the rounding: 255 / 512 + 0.5 is
        // still below 1.
        const int d = std::abs(red - (cover > 1.0 / 512 ? expected_red(cover) : 0));
        EXPECT_EQ(got >> 24, 0xFFu) << x << "," << y;
        // Reports a pixel only when it is worse than those before it, so a broken case doesn't
        // print thousands of failures.
        if (d > worst) {
          worst = d;
          EXPECT_LE(d, c.tolerance) << "pixel " << x << "," << y << " cover " << cover;
        }
      }
    EXPECT_EQ(drawn > 0, c.visible) << "pixels drawn: " << drawn;
  }
}

TEST(Raster, ATargetSmallerThanTheClipGetsOnlyItsOwnPixels) {
  // A prepared image's canvas: its own origin, a pitch wider than it, the clip around it.
  constexpr int kPitch = 40, kW = 24, kH = 20, kX0 = 100, kY0 = 50;
  // The 16 spare columns of the pitch and one spare row stay black unless the fill writes outside
  // its target.
  std::vector<uint32_t> px(kPitch * (kH + 1), 0xFF000000u);
  // The target's corners are 12 and 10 pixels from the centre, and (12/20)² + (10/16)² is about
  // 0.75, so the shape covers the whole target and 24 * 20 = 480 pixels must be reported.
  const std::vector<Vec2> shape = polygon({kX0 + 12, kY0 + 10}, 20, 16, 30);
  Raster r;
  r.set_clip(0, 0, 1000, 1000);
  r.add_contour(shape.data(), static_cast<int>(shape.size()));
  ColorField f;
  f.c = {1, 1, 1, 1};
  EXPECT_EQ(r.fill(PixelTarget{px.data(), kPitch, kX0, kY0, kW, kH}, f, 1.0f), kW * kH);
  for (int y = 0; y <= kH; ++y)
    for (int x = 0; x < kPitch; ++x) {
      const bool inside = x < kW && y < kH;
      EXPECT_EQ(px[static_cast<size_t>(y) * kPitch + x], inside ? 0xFFFFFFFFu : 0xFF000000u)
          << x << "," << y;
    }
}

#ifdef UPDRAFT_BLEND_VECTORS
// The one-pixel blend in vector lanes (soft edges) against the scalar one, every alpha over
// pixels of every kind (opaque, clear, half-covered, extremes).
TEST(RasterBlend, OnePixelInLanesMatchesScalar) {
  const uint32_t dsts[] = {0xFF000000u, 0xFFFFFFFFu, 0x00000000u, 0x80402010u,
                           0x01FE7F80u, 0xFF123456u, 0x7FFFFFFFu, 0xC0A0B0C0u};
  const uint32_t cols[][3] = {{0, 0, 0}, {255, 255, 255}, {12, 200, 77}, {255, 0, 128}};
  for (const auto& c : cols) {
    // Lanes run blue, green, red, while blend_one takes red, green, blue; the other lanes stay
    // zero.
    const eng::detail::vec::u16x8 lanes = {static_cast<uint16_t>(c[2]),
                                           static_cast<uint16_t>(c[1]),
                                           static_cast<uint16_t>(c[0]),
                                           0,
                                           0,
                                           0,
                                           0,
                                           0};
    // Alpha runs from 1 to 254; the two ends, 0 and 255, are not compared here.
    for (uint32_t d : dsts)
      for (uint32_t a = 1; a < 255; ++a)
        ASSERT_EQ(eng::detail::blend_one_lanes(d, lanes, a),
                  eng::detail::blend_one(d, c[0], c[1], c[2], a))
            << std::hex << d << " alpha " << std::dec << a;
  }
}
#endif

}  // namespace
