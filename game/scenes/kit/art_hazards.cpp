// Hazards, pickups and the side walls.
#include <algorithm>
#include <cmath>

#include "game/scenes/kit/art.h"

namespace game::art {

namespace {
// One palette for a fireball, from the faint halo inward to the near-white centre. The core, glow
// and flame functions each look it up by the same kind, so passing one kind to all three keeps a
// fireball's layers in matching colours.
struct FireColours {
  Color glow, outer, mid, core;
};

// Any kind outside 0 to 2 falls back to the first palette, so the index can't leave the table. The
// table is static, so the returned reference stays valid after the call.
const FireColours& fire(int kind) {
  static const FireColours kinds[3] = {
      {rgb(255, 150, 40), rgb(255, 120, 30), rgb(255, 196, 56), rgb(255, 250, 210)},
      {rgb(255, 70, 90), rgb(240, 50, 80), rgb(255, 130, 90), rgb(255, 236, 210)},
      {rgb(90, 170, 255), rgb(70, 120, 255), rgb(120, 210, 255), rgb(235, 250, 255)},
  };
  return kinds[kind < 0 || kind > 2 ? 0 : kind];
}
}  // namespace

void draw_fireball_core(eng::ShapeRenderer& r, int kind) {
  const FireColours& f = fire(kind);
  // Finish with this reference before adding another part: the renderer keeps its parts in a
  // vector, which may move them as it grows.
  ShapePart& mid = r.add(circle(1.3f, f.mid, {0, -0.08f}));
  lit(mid, 0.3f);
  r.add(circle(0.85f, f.core, {0, -0.12f}));
  r.add(circle(0.28f, Color{1, 1, 1, 0.9f}, {-0.18f, 0.08f}));
}

void draw_fireball_glow(eng::ShapeRenderer& r, int kind) {
  // Many faint discs make a soft falloff without visible bands.
  const FireColours& f = fire(kind);
  // Diameters shrink from 3.6 to 2.04, so the rim is covered by one disc and the middle by all
  // seven. With ordinary alpha blending the middle reaches 1 - 0.93^7, about 0.4 opacity.
  for (int i = 0; i < 7; ++i)
    r.add(circle(3.6f - 0.26f * static_cast<float>(i), f.glow.with_alpha(0.07f)));
}

void draw_fireball_flames(eng::ShapeRenderer& r, int kind) {
  const FireColours& f = fire(kind);
  // Teardrop flames: a round base with a point streaming upward, and two licks beside it.
  auto drop = [&](Vec2 base, float radius, float length, float deg, Color c) {
    const float a = deg * eng::kDeg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    // The flame's straight edges are tangents from the tip to the round base, so they meet it
    // without a kink. For radius 0.5 and length 1.35 the ratio is 0.37 and the angle about 21.7
    // degrees. The 0.99 cap keeps asin in its domain if a length is ever no greater than the
    // radius.
    const float side = std::asin(std::min(0.99f, radius / length));
    const Vec2 t1 = base + (d * std::sin(side) + n * std::cos(side)) * radius;
    const Vec2 t2 = base + (d * std::sin(side) - n * std::cos(side)) * radius;
    r.add(circle(2 * radius, c, base));
    r.add(poly({t1, base + d * length, t2}, c));
  };
  // Angles of 128 and 52 mirror each other about straight up (90). The paler inner flame is added
  // last so that it lies over the outer ones.
  drop({-0.5f, 0.2f}, 0.5f, 1.35f, 128, f.outer);
  drop({0.5f, 0.2f}, 0.5f, 1.35f, 52, f.outer);
  drop({0, 0}, 0.98f, 2.2f, 90, f.outer);
  drop({0, -0.05f}, 0.7f, 1.6f, 96, f.mid);
}

void draw_wall_segment(eng::ShapeRenderer& r, float h, bool left) {
  // Body in the location's colour; the panel and bolts multiply it so every location keeps
  // the same relief.
  Sketch s(r, rgb(60, 70, 100, 230));
  ShapePart& b = s.body(box({kWallWidth, h}, 0.36f, Color{1, 1, 1, 1}));
  b.shade = -0.12f;
  // Opposite angles make the left and right walls mirror images, as do the opposite x offsets of
  // the panel and bolts below.
  b.gradient_angle = left ? 0.0f : 180.0f;
  ShapePart& panel = s.detail(
      box({kWallWidth - 0.7f, h - 0.7f}, 0.24f, rgb(222, 228, 242), {left ? 0.15f : -0.15f, 0}));
  panel.material_use = eng::MaterialUse::Multiply;
  // The panel stops 0.35 short of each end, so bolts centred 0.22 from the ends sit in the strip
  // beyond it. This layout needs h to be above 0.7.
  for (float y : {h * 0.5f - 0.22f, -h * 0.5f + 0.22f}) {
    ShapePart& bolt = s.detail(circle(0.14f, rgb(200, 208, 226), {left ? 0.15f : -0.15f, y}));
    bolt.material_use = eng::MaterialUse::Multiply;
  }
}

void draw_wall_box(eng::ShapeRenderer& r, Vec2 size, float corner) {
  // Body in the level's wall colour, a pale rim light along the top edge so that even the
  // darkest wall colours read against their background.
  Sketch s(r, rgb(255, 255, 255, 40));
  ShapePart& b = s.body(box(size, corner, Color{1, 1, 1, 1}));
  b.shade = -0.1f;
  // Pulls the rim in from the rounded corners, but by no more than a quarter of the height. A 4 by
  // 1 box with corner 0.4 gets an inset of 0.25 and a rim 3.5 wide; the 0.05 floor keeps the width
  // positive on very narrow boxes.
  const float inset = std::min(corner, size.y * 0.25f);
  ShapePart& rim =
      s.detail(box({std::max(size.x - 2 * inset, 0.05f), std::min(0.12f, size.y * 0.2f)}, 0.06f,
                   rgb(255, 255, 255, 50), {0, size.y * 0.5f - 0.12f}));
  // Keeps the rim its own white instead of taking the wall colour.
  rim.material_use = eng::MaterialUse::Ignore;
}

// Takes the corners as they are, in local units, with the outline and shade of draw_wall_box.
// There is no rim light, since that one relies on a level top edge.
void draw_wall_polygon(eng::ShapeRenderer& r, const std::vector<Vec2>& points) {
  Sketch s(r, rgb(255, 255, 255, 40));
  ShapePart& b = s.body(poly(points, Color{1, 1, 1, 1}));
  b.shade = -0.1f;
}

void draw_black_wall(eng::ShapeRenderer& r, float length) {
  // A pale rim: the dark bar alone melts into the night and space skies.
  Sketch s(r, rgb(230, 222, 255), kInkWidth * 1.5f);
  lit(s.body(box({length, 0.8f}, 0.4f, rgb(34, 28, 52))), 0.2f);
  s.detail(box({length - 0.7f, 0.14f}, 0.07f, rgb(150, 120, 230, 120), {0, 0.18f}));
}

void draw_saw(eng::ShapeRenderer& r, bool paintable) {
  // On a paintable saw, parts passed through here hold their own colours while the disc, which is
  // not passed through, takes the material.
  const auto keep = [paintable](ShapePart& p) -> ShapePart& {
    if (paintable) p.material_use = eng::MaterialUse::Ignore;
    return p;
  };
  Sketch s(r, rgb(70, 76, 96));
  const Color steel = rgb(206, 212, 226);
  // Each tooth's base spans 0.5 radians while the spacing is about 0.449, so neighbours overlap
  // without gaps. The tip sits at 0.42, near the far end of the base, which makes the teeth lean
  // one way. Bases at radius 0.95 are hidden under the disc of radius 1.
  for (int i = 0; i < 14; ++i) {
    const float a = (360.0f / 14) * i * eng::kDeg2Rad;
    const float b = a + 0.3f;
    keep(s.body(poly({{std::cos(a) * 0.95f, std::sin(a) * 0.95f},
                      {std::cos(a + 0.42f) * 1.28f, std::sin(a + 0.42f) * 1.28f},
                      {std::cos(b + 0.2f) * 0.95f, std::sin(b + 0.2f) * 0.95f}},
                     steel)));
  }
  ShapePart& disc = lit(s.body(circle(2.0f, steel)), 0.3f);
  if (paintable) {
    // The material's colour, still lighter at the top.
    disc.gradient = false;
    disc.shade = 0.3f;
  }
  keep(s.detail(ring(1.3f, 0.08f, paintable ? Color{1, 1, 1, 0.45f} : rgb(170, 178, 196))));
  keep(s.detail(circle(0.6f, rgb(235, 70, 70)))).outline_width = 0.05f;
  keep(s.detail(circle(0.2f, rgb(255, 220, 220))));
}

void draw_needle_gun(eng::ShapeRenderer& r, bool paintable) {
  const auto keep = [paintable](ShapePart& p) -> ShapePart& {
    if (paintable) p.material_use = eng::MaterialUse::Ignore;
    return p;
  };
  // Painted, the body and its fin take the material: the fin darker by its own colour.
  const auto paint = [paintable](ShapePart& p, float shade) -> ShapePart& {
    if (paintable) {
      p.gradient = false;
      p.shade = shade;
      p.material_use = shade < 0 ? eng::MaterialUse::Multiply : eng::MaterialUse::Replace;
    }
    return p;
  };
  Sketch s(r, rgb(20, 70, 70));
  const Color teal = rgb(60, 190, 175);
  keep(s.body(box({0.9f, 0.38f}, 0.12f, rgb(90, 100, 120), {-0.7f, 0})));
  keep(s.body(box({0.2f, 0.5f}, 0.06f, rgb(70, 78, 96), {-1.12f, 0})));
  paint(lit(s.body(box({1.0f, 0.82f}, 0.28f, teal, {0.1f, 0})), 0.3f), 0.3f);
  ShapePart& fin = s.body(box({0.3f, 1.1f}, 0.1f, darker(teal, 0.3f), {0.6f, 0}));
  // A neutral grey brings the multiplied fin to 72% of the material without shifting its hue; the
  // teal would tint it. A channel of 0.5 becomes 0.36.
  if (paintable) fin.color = Color{0.72f, 0.72f, 0.72f, 1};
  paint(fin, -0.1f);
  keep(s.detail(circle(0.3f, rgb(255, 230, 80), {0.05f, 0.05f}))).outline_width = 0.04f;
}

void draw_coin(eng::ShapeRenderer& r) {
  Sketch s(r, rgb(160, 100, 10));
  const Color gold = rgb(255, 200, 40);
  lit(s.body(circle(1.0f, gold)), 0.35f);
  s.detail(ring(0.76f, 0.06f, darker(gold, 0.2f)));
  s.detail(poly({{0, 0.28f}, {0.2f, 0.05f}, {0, -0.26f}, {-0.2f, 0.05f}}, rgb(110, 230, 255)))
      .outline_width = 0.03f;
  // Covers the upper right quarter of the gem with a lighter facet, sharing its corners with the
  // shape beneath.
  s.detail(poly({{0, 0.28f}, {0.2f, 0.05f}, {0, 0.05f}}, rgb(200, 248, 255)));
  shine(s, {0, 0}, 0.48f, 0.6f);
}

void draw_thunder_cloud(eng::ShapeRenderer& r, int variant) {
  const Color grey = variant % 2 ? rgb(104, 112, 140) : rgb(88, 96, 124);
  Sketch s(r, rgb(40, 44, 66));
  // Variant sets puff count, width and grey together. Variant 4 gives 4 puffs, a width of 3.4 and
  // the darker grey.
  const int puffs = 3 + variant % 3;
  const float width =
      2.6f + 0.5f * static_cast<float>(variant % 3) + 0.3f * static_cast<float>(variant / 3);
  for (int i = 0; i < puffs; ++i) {
    // Runs from 0 to 1 across the cloud, and the sine of it makes the middle puffs larger and
    // higher. The single-puff case, reached only by a negative variant such as -2, would otherwise
    // divide zero by zero.
    const float t = puffs == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(puffs - 1);
    const float x = (t - 0.5f) * (width - 1.2f);
    const float d =
        1.1f + 0.5f * std::sin(t * eng::kPi) + 0.1f * static_cast<float>((i + variant) % 2);
    s.body(circle(d, grey, {x, 0.15f + 0.25f * std::sin(t * eng::kPi)}));
  }
  s.body(box({width - 0.3f, 0.9f}, 0.45f, grey, {0, -0.25f}));
  s.detail(ellipse({width * 0.6f, 0.3f}, lighter(grey, 0.25f), {-0.1f, 0.5f}));
  // Cross little eyes: it is about to strike.
  for (float sx : {-1.0f, 1.0f}) {
    s.detail(ellipse({0.16f, 0.2f}, rgb(255, 240, 120), {sx * 0.3f, -0.05f}));
    // Each brow drops from 0.18 at its outer end to 0.08 near the middle, which gives the frown.
    s.detail(stroke({{sx * 0.45f, 0.18f}, {sx * 0.14f, 0.08f}}, 0.07f, rgb(40, 44, 66)));
  }
}

// Draws one piece per call, so each can go on its own renderer. Body, head and tail share one
// coordinate frame and join up when placed at the same origin, facing +x. Any piece outside 0 to 3
// draws the tail.
void draw_bird_piece(eng::ShapeRenderer& r, int piece) {
  const Color blue = rgb(84, 176, 246), belly = rgb(220, 240, 255);
  Sketch s(r, darker(blue, 0.55f));
  switch (piece) {
    case 0:
      lit(s.body(ellipse({1.25f, 0.72f}, blue)), 0.3f);
      s.detail(ellipse({0.7f, 0.34f}, belly, {0.1f, -0.14f}));
      break;
    case 1:
      // The beak goes in before the head, which then covers its base.
      s.body(poly({{0.78f, 0.3f}, {1.08f, 0.18f}, {0.78f, 0.08f}}, rgb(255, 170, 40)));
      lit(s.body(circle(0.6f, blue, {0.58f, 0.22f})), 0.3f);
      s.detail(circle(0.18f, Color{1, 1, 1, 1}, {0.66f, 0.3f}));
      s.detail(circle(0.1f, rgb(30, 30, 50), {0.69f, 0.3f}));
      break;
    case 2:
      // Both wings are centred above the origin, so turning the piece about its origin swings the
      // wing instead of spinning it in place.
      s.body(ellipse({0.78f, 0.34f}, lighter(blue, 0.3f), {-0.08f, 0.24f}, 28));
      break;
    case 3:
      s.body(ellipse({0.7f, 0.3f}, darker(blue, 0.15f), {0.05f, 0.3f}, 40));
      break;
    default:
      s.body(poly({{-0.5f, 0.05f}, {-0.95f, 0.3f}, {-0.98f, -0.12f}}, darker(blue, 0.1f)));
      break;
  }
}

}  // namespace game::art
