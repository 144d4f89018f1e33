// Discs drawn from their exact coverage (Painter::fill_dot, the particles' path) against the
// rasteriser's polygon discs, and the coverage itself against the disc's area.
#include "engine/render/disc.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/painter.h"

using namespace eng;

namespace {

// Sum of a disc's coverage over the pixels [x0, x1) × [y0, y1); also checks each pixel's
// coverage lies in 0..1.
double covered(detail::DiscCoverage& d, float cx, float cy, float r, int x0, int y0, int x1,
               int y1) {
  if (!d.set(cx, cy, r, x0, y0, x1, y1)) return 0;
  double sum = 0;
  for (int y = d.row_begin(); y < d.row_end(); ++y) {
    const detail::DiscRow row = d.row(y);
    if (row.x1 == row.x0) continue;
    EXPECT_LE(row.x0, row.full0);
    EXPECT_LE(row.full0, row.full1);
    EXPECT_LE(row.full1, row.x1);
    EXPECT_GE(row.x0, x0);
    EXPECT_LE(row.x1, x1);
    sum += row.full1 - row.full0;
    for (int x = row.x0; x < row.x1; ++x) {
      if (x >= row.full0 && x < row.full1) continue;
      const float c = row.cov[x - row.x0];
      EXPECT_GE(c, 0.0f);
      EXPECT_LE(c, 1.0f);
      sum += c;
    }
  }
  return sum;
}

const float kRadii[] = {0.2f, 0.5f, 0.9f, 1.3f, 2.5f, 4.1f, 7.3f, 12.6f, 23.7f, 41.2f, 64.0f};
const float kPhases[][2] = {{0, 0}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.13f, 0.61f}, {0.97f, 0.02f}};

TEST(DiscCoverage, CoverageAddsUpToTheDiscAreaWholeAndSplitAtAnyColumnOrRow) {
  detail::DiscCoverage d;
  for (float r : kRadii)
    for (const auto& ph : kPhases) {
      SCOPED_TRACE(::testing::Message() << "radius " << r << ", phase " << ph[0] << ", " << ph[1]);
      const float cx = 100 + ph[0], cy = 120 + ph[1];
      const double area = 3.14159265358979 * r * r;
      EXPECT_NEAR(covered(d, cx, cy, r, 0, 0, 240, 240), area, 1e-6 * std::max(1.0, area));
      // Halves on either side of a column and of a row through the disc give the whole.
      const int col = static_cast<int>(std::floor(cx + r * 0.3f));
      const int row = static_cast<int>(std::floor(cy - r * 0.6f));
      EXPECT_NEAR(covered(d, cx, cy, r, 0, 0, col, 240) + covered(d, cx, cy, r, col, 0, 240, 240),
                  area, 1e-6 * std::max(1.0, area));
      EXPECT_NEAR(covered(d, cx, cy, r, 0, 0, 240, row) + covered(d, cx, cy, r, 0, row, 240, 240),
                  area, 1e-6 * std::max(1.0, area));
    }
  // Nothing, and no crash, for a disc wholly outside its limits or of no size.
  EXPECT_EQ(covered(d, -500, 50, 10, 0, 0, 100, 100), 0);
  EXPECT_EQ(covered(d, 3e12f, 50, 10, 0, 0, 100, 100), 0);
  EXPECT_EQ(covered(d, 50, 50, 0, 0, 0, 100, 100), 0);
  EXPECT_EQ(covered(d, 50, NAN, 5, 0, 0, 100, 100), 0);
}

TEST(DiscCoverage, EachPixelHoldsTheDiscsAreaOverIt) {
  // Against a plain numerical integral of the chord's length inside each pixel.
  auto integral = [](double cx, double cy, double r, int x, int y) {
    const int n = 1000;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      const double t = x + (i + 0.5) / n - cx, h = std::sqrt(std::max(0.0, r * r - t * t));
      sum += std::max(0.0, std::min(y + 1.0, cy + h) - std::max<double>(y, cy - h));
    }
    return sum / n;
  };
  detail::DiscCoverage d;
  for (float r : {0.2f, 0.9f, 2.5f, 7.3f, 23.7f})
    for (const auto& ph : {kPhases[1], kPhases[3], kPhases[4]}) {
      SCOPED_TRACE(::testing::Message() << "radius " << r << ", phase " << ph[0] << ", " << ph[1]);
      const float cx = 50 + ph[0], cy = 60 + ph[1];
      ASSERT_TRUE(d.set(cx, cy, r, 0, 0, 120, 120));
      double worst = 0;
      for (int y = d.row_begin(); y < d.row_end(); ++y) {
        const detail::DiscRow row = d.row(y);
        for (int x = 0; x < 120; ++x) {
          const bool in = x >= row.x0 && x < row.x1;
          const double c = !in ? 0 : x >= row.full0 && x < row.full1 ? 1 : row.cov[x - row.x0];
          worst = std::max(worst, std::fabs(c - integral(cx, cy, r, x, y)));
        }
      }
      EXPECT_LT(worst, 2e-4);
    }
}

struct Canvas {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ~Canvas() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
  uint32_t at(int x, int y) const {
    return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
  }
  // Draws on this canvas's own pixels (or through its renderer alone) over a dark sky.
  void paint(const std::function<void(Painter&)>& fn, bool own_pixels = true) {
    SDL_SetRenderDrawColor(r, 30, 60, 90, 255);
    SDL_RenderClear(r);
    SDL_RenderFlush(r);
    Painter p;
    p.begin(r, 200, 300, nullptr, own_pixels ? s : nullptr);
    fn(p);
    p.end();
    SDL_RenderFlush(r);
  }
};

struct Difference {
  int worst = 0, pixels = 0;
};
Difference compare(const Canvas& a, const Canvas& b) {
  Difference d;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint32_t u = a.at(x, y), v = b.at(x, y);
      int w = 0;
      for (int sh : {0, 8, 16})
        w = std::max(
            w, std::abs(static_cast<int>((u >> sh) & 0xFF) - static_cast<int>((v >> sh) & 0xFF)));
      d.worst = std::max(d.worst, w);
      d.pixels += w > 0;
    }
  return d;
}

// The rasteriser's disc is a polygon whose chords stand up to this far inside the circle:
// an edge pixel's coverage differs by at most about that much (plus rounding).
float chord_gap(float r) {
  const int n = Painter::circle_segments(r);
  return r * (1 - std::cos(3.14159265f / static_cast<float>(n)));
}

TEST(FillDot, MatchesTheRasterisersDiscWithinItsChordsAtEverySizePhaseClipAndAlpha) {
  struct Clip {
    const char* what;
    float dx0, dy0, dx1, dy1;  // the clip's sides as offsets from the centre, in radii
  };
  const Clip clips[] = {
      {"no clip", -9, -9, 9, 9},       {"left cut", -0.4f, -9, 9, 9},
      {"right cut", -9, -9, 0.55f, 9}, {"bottom cut", -9, -0.7f, 9, 9},
      {"top cut", -9, -9, 9, 0.3f},    {"a box inside", -0.5f, -0.6f, 0.45f, 0.2f}};
  const Color colours[] = {{1, 0.2f, 0.1f, 1}, {0.9f, 0.95f, 1, 0.45f}, {1, 0.8f, 0.2f, 0.08f}};
  Canvas dots, discs;
  for (float r : kRadii)
    for (const auto& ph : kPhases)
      for (const Clip& cl : clips)
        for (const Color& c : colours) {
          SCOPED_TRACE(::testing::Message() << "radius " << r << ", phase " << ph[0] << ", "
                                            << ph[1] << ", " << cl.what << ", alpha " << c.a);
          const Vec2 at{100 + ph[0], 150 + ph[1]};
          auto scene = [&](bool dot) {
            return [&, dot](Painter& p) {
              const float m = std::max(r, 1.0f);
              p.push_clip({at.x + cl.dx0 * m, at.y + cl.dy0 * m, (cl.dx1 - cl.dx0) * m,
                           (cl.dy1 - cl.dy0) * m});
              if (dot)
                p.fill_dot(at, r, c);
              else
                p.fill_circle(at, r, c);
              p.pop_clip();
            };
          };
          dots.paint(scene(true));
          discs.paint(scene(false));
          const Difference d = compare(dots, discs);
          const int allowed = static_cast<int>(std::ceil(255 * c.a * 1.5f * chord_gap(r))) + 3;
          EXPECT_LE(d.worst, allowed) << d.pixels << " pixels differ";
        }
}

TEST(FillDot, TheGeneralPathWhereItCannotBeUsedGivesFillCirclesBytes) {
  // A renderer without our surface, a squashed transform, a disc too large, a prepared image.
  struct Case {
    const char* what;
    bool own_pixels;
    std::function<void(Painter&, bool)> draw;
  };
  auto disc = [](Painter& p, bool dot, Vec2 c, float r) {
    if (dot)
      p.fill_dot(c, r, Color{1, 0.5f, 0.2f, 0.7f});
    else
      p.fill_circle(c, r, Color{1, 0.5f, 0.2f, 0.7f});
  };
  const Case cases[] = {
      {"renderer only", false,
       [&](Painter& p, bool dot) {
         disc(p, dot, {80.3f, 90.6f}, 9);
       }},
      {"squashed", true,
       [&](Painter& p, bool dot) {
         p.translate({100, 150});
         p.scale(Vec2{1, 0.5f});
         disc(p, dot, {0, 0}, 20);
       }},
      {"large", true,
       [&](Painter& p, bool dot) {
         disc(p, dot, {100, 150}, Painter::kDotLargest + 1);
       }},
      {"in a prepared image", true,
       [&](Painter& p, bool dot) {
         if (!p.begin_prepared(5, {100, 150}, {80, 130, 40, 40})) {
           disc(p, dot, {100.25f, 150.5f}, 12);
           p.end_prepared();
         }
       }},
  };
  Canvas dots, discs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dots.paint([&](Painter& p) { c.draw(p, true); }, c.own_pixels);
    discs.paint([&](Painter& p) { c.draw(p, false); }, c.own_pixels);
    const Difference d = compare(dots, discs);
    EXPECT_EQ(d.pixels, 0);
    int drawn = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 200; ++x) drawn += dots.at(x, y) != dots.at(0, 0);
    EXPECT_GT(drawn, 50) << "something was drawn";
  }
}

TEST(FillDot, TurnedAndScaledTransformsAndOpacityMoveAndFadeTheDisc) {
  // A dot drawn in a turned, scaled frame lands where the transform puts it, at its scaled
  // size; opacity fades it as it fades any shape.
  Canvas dots, discs;
  auto scene = [](bool dot) {
    return [dot](Painter& p) {
      p.push_opacity(0.6f);
      p.translate({100, 150});
      p.rotate(33);
      p.scale(1.7f);
      for (int i = 0; i < 5; ++i) {
        const Vec2 c{static_cast<float>(i * 9) - 20.3f, 7.6f};
        const Color col{0.2f * i, 1, 0.5f, 0.9f};
        if (dot)
          p.fill_dot(c, 2.5f + i, col);
        else
          p.fill_circle(c, 2.5f + i, col);
      }
    };
  };
  dots.paint(scene(true));
  discs.paint(scene(false));
  const Difference d = compare(dots, discs);
  EXPECT_LE(d.worst, static_cast<int>(std::ceil(255 * 0.6f * 0.9f * 1.5f * 0.07f)) + 2);
  EXPECT_GT(d.pixels, 0);  // the polygon's chords do show, faintly
}

}  // namespace
