// Location backgrounds: a stack of three tiles recycled around the camera with parallax,
// a far object that stays in view, and for the underwater location the fish.
//
// Tiles are mirrored each time they move (ScrollBG), so every seam joins a tile to its own
// mirror image: the art needs no matching edges, but it must read well upside down too
// (round and upright-symmetric things only: puffs, stars, bubbles, trunks, strands).
//
// Sections: helpers | tiles per location | far objects | fish | backgrounds
#include "game/scenes/kit/backgrounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/shape.h"
#include "game/hazards/ObjectsParalla.h"
#include "game/hazards/ScrollBG.h"
#include "game/hazards/UnderWaterFishMove.h"
#include "game/hazards/fishMove.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/render_orders.h"

namespace game::kit {

using eng::Color;
using eng::Object;
using eng::ShapeRenderer;
using eng::Vec2;
using eng::Vec3;
using namespace game::art;

namespace {

constexpr float kTileWidth = 27;    // the view at depth 5 is 22.4 wide; the rest is margin
constexpr float kViewZone = 6;      // a tile moves when the camera is this close to the stack's end
constexpr float kParallax = 0.35f;  // the backdrop climbs at 0.65 of the camera's pace: far away

// Repeatable scatter, so a location always looks the same.
struct Scatter {
  uint32_t s;
  explicit Scatter(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  float in(float a, float b) { return a + (b - a) * next(); }
};

// The backdrop of the tile being drawn: translucent-looking things are painted opaque in
// the colour they would show over it, because blending is what a frame's drawing spends
// most on.
struct Backdrop {
  Color bottom, top;
  /// `c` as it would look over the backdrop at height y of the tile, made opaque.
  Color over(Color c, float y) const {
    const Color back = eng::lerp(bottom, top, eng::clampf(y / kTileHeight + 0.5f, 0, 1));
    Color out = eng::lerp(back, c.with_alpha(1), c.a);
    out.a = 1;
    return out;
  }
};

Backdrop backdrop(ShapeRenderer& r, Color bottom, Color top) {
  ShapePart& p = r.add(box({kTileWidth, kTileHeight + 0.2f}, 0, bottom));
  p.gradient = true;
  p.color2 = top;
  p.gradient_angle = 90;
  return {bottom, top};
}

// A round, puffy cloud: circles around a centre, the same upside down.
void puff(ShapeRenderer& r, Vec2 at, float size, Color c) {
  r.add(ellipse({size * 1.9f, size * 0.9f}, c, at));
  r.add(circle(size, c, {at.x - size * 0.45f, at.y + size * 0.05f}));
  r.add(circle(size * 1.15f, c, {at.x + size * 0.2f, at.y}));
  r.add(circle(size * 0.8f, c, {at.x + size * 0.75f, at.y - size * 0.05f}));
}

void sparkle(ShapeRenderer& r, Vec2 at, float size, Color c) {
  r.add(poly({{0, size},
              {size * 0.22f, size * 0.22f},
              {size, 0},
              {size * 0.22f, -size * 0.22f},
              {0, -size},
              {-size * 0.22f, -size * 0.22f},
              {-size, 0},
              {-size * 0.22f, size * 0.22f}},
             c, at));
}

// ---------------------------------------------------------------------------------------
// Tiles per location (local units of a tile: x across, y up, centred)

void sky_tile(ShapeRenderer& r, Scatter& rnd) {
  const Backdrop back = backdrop(r, rgb(168, 224, 255), rgb(96, 178, 250));
  for (int i = 0; i < 7; ++i) {
    const float y = -17 + 34 * (static_cast<float>(i) + rnd.in(0.1f, 0.9f)) / 7;
    const float x = rnd.in(-11, 11);
    const float s = rnd.in(1.4f, 3.0f);
    puff(r, {x, y}, s, back.over(Color{1, 1, 1, rnd.in(0.55f, 0.85f)}, y));
  }
}

void sunset_tile(ShapeRenderer& r, Scatter& rnd) {
  const Backdrop back = backdrop(r, rgb(255, 204, 130), rgb(246, 118, 146));
  for (int i = 0; i < 9; ++i) {
    const Vec2 at{rnd.in(-12, 12), rnd.in(-19, 19)};
    r.add(circle(rnd.in(1.2f, 3.4f),
                 back.over(rgb(255, 240, 200, static_cast<int>(rnd.in(40, 80))), at.y), at));
  }
  for (int i = 0; i < 6; ++i) {
    const float y = -16 + 32 * (static_cast<float>(i) + rnd.in(0.2f, 0.8f)) / 6;
    const float w = rnd.in(5, 11);
    r.add(box({w, 0.7f}, 0.35f, back.over(rgb(255, 170, 170, 130), y), {rnd.in(-9, 9), y}));
    r.add(box({w * 0.6f, 0.45f}, 0.22f, back.over(rgb(255, 235, 210, 120), y + 1.1f),
              {rnd.in(-9, 9), y + 1.1f}));
  }
}

void night_tile(ShapeRenderer& r, Scatter& rnd) {
  const Backdrop back = backdrop(r, rgb(54, 62, 132), rgb(22, 24, 70));
  for (int i = 0; i < 42; ++i)
    r.add(circle(rnd.in(0.08f, 0.2f), rgb(255, 255, 235, static_cast<int>(rnd.in(120, 255))),
                 {rnd.in(-13, 13), rnd.in(-19.8f, 19.8f)}));
  for (int i = 0; i < 9; ++i)
    sparkle(r, {rnd.in(-12, 12), rnd.in(-19, 19)}, rnd.in(0.25f, 0.5f), rgb(255, 248, 200, 230));
  for (int i = 0; i < 3; ++i) {
    const Vec2 at{rnd.in(-8, 8), rnd.in(-17, 17)};
    r.add(box({rnd.in(6, 10), 0.8f}, 0.4f, back.over(rgb(110, 120, 200, 70), at.y), at));
  }
}

void underwater_tile(ShapeRenderer& r, Scatter& rnd) {
  backdrop(r, rgb(12, 96, 130), rgb(46, 176, 196));
  // Kelp strands sway up the sides of the whole tile, the same on every tile, so they join
  // across the seams.
  Scatter kelp(303);
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < 3; ++k) {
      std::vector<Vec2> pts;
      const float x0 = side * (8.5f + 1.3f * static_cast<float>(k)) + kelp.in(-0.3f, 0.3f);
      const float phase = kelp.in(0, 6.28f);
      for (int i = 0; i <= 16; ++i) {
        const float y =
            -kTileHeight * 0.5f - 0.1f + (kTileHeight + 0.2f) * static_cast<float>(i) / 16;
        pts.push_back({x0 + 0.6f * std::sin(phase + y * 0.45f), y});
      }
      r.add(stroke(pts, 0.55f - 0.1f * static_cast<float>(k), rgb(30, 150, 90, 200 - 40 * k)));
    }
  for (int i = 0; i < 16; ++i) {
    const Vec2 at{rnd.in(-7, 7), rnd.in(-19, 19)};
    const float d = rnd.in(0.18f, 0.5f);
    r.add(ring(d, 0.05f, Color{1, 1, 1, 0.55f}, at));
    r.add(circle(d * 0.25f, Color{1, 1, 1, 0.7f}, {at.x - d * 0.15f, at.y + d * 0.15f}));
  }
}

void forest_tile(ShapeRenderer& r, Scatter& rnd) {
  const Backdrop back = backdrop(r, rgb(126, 196, 118), rgb(178, 228, 156));
  // Far trunks, pale with the haze, then near trunks at the edges; they stand at the same
  // places on every tile, so they run on across the seams.
  Scatter trunks(404);
  for (int i = 0; i < 4; ++i) {
    // Clear of the side walls: a trunk beside one reads as a wall twice as wide.
    const float x = -6.5f + 13 * (static_cast<float>(i) + trunks.in(0.2f, 0.8f)) / 4;
    const Color haze = rgb(150, 170, 120, 150);
    ShapePart& trunk = r.add(box({trunks.in(0.8f, 1.3f), kTileHeight + 0.2f}, 0,
                                 back.over(haze, -kTileHeight * 0.5f), {x, 0}));
    trunk.gradient = true;
    trunk.color2 = back.over(haze, kTileHeight * 0.5f);
  }
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * trunks.in(12.5f, 13.5f);  // behind the walls, not beside them
    r.add(box({2.6f, kTileHeight + 0.2f}, 0, rgb(112, 78, 52), {x, 0}));
    r.add(box({0.5f, kTileHeight + 0.2f}, 0, rgb(140, 100, 68), {x - side * 0.6f, 0}));
    for (int k = 0; k < 5; ++k)
      r.add(ellipse({0.5f, 1.2f}, rgb(86, 58, 40), {x + rnd.in(-0.6f, 0.6f), rnd.in(-18, 18)}));
  }
  // Leaf clusters hanging in from the sides, and fireflies.
  for (int i = 0; i < 10; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const Vec2 at{side * rnd.in(5.5f, 9),
                  -18 + 36 * (static_cast<float>(i) + rnd.in(0.1f, 0.9f)) / 10};
    const Color leaf = i % 3 ? rgb(64, 150, 70) : rgb(88, 176, 82);
    r.add(circle(rnd.in(2.2f, 3.2f), leaf, at));
    r.add(circle(rnd.in(1.4f, 2.2f), lighter(leaf, 0.15f), {at.x - side * 1.3f, at.y + 0.6f}));
    r.add(circle(rnd.in(1.2f, 1.8f), darker(leaf, 0.12f), {at.x + side * 0.4f, at.y - 1.1f}));
  }
  for (int i = 0; i < 14; ++i) {
    const Vec2 at{rnd.in(-7, 7), rnd.in(-19, 19)};
    r.add(circle(0.45f, rgb(255, 250, 150, 70), at));
    r.add(circle(0.16f, rgb(255, 255, 200, 230), at));
  }
}

void space_tile(ShapeRenderer& r, Scatter& rnd) {
  const Backdrop back = backdrop(r, rgb(128, 44, 176), rgb(58, 22, 112));
  for (int i = 0; i < 5; ++i) {
    const Vec2 at{rnd.in(-8, 8), rnd.in(-17, 17)};
    r.add(ellipse({rnd.in(6, 11), rnd.in(3, 5)}, back.over(rgb(255, 120, 220, 45), at.y), at,
                  rnd.in(-25, 25)));
  }
  for (int i = 0; i < 36; ++i)
    r.add(circle(rnd.in(0.08f, 0.22f), rgb(255, 235, 255, static_cast<int>(rnd.in(140, 255))),
                 {rnd.in(-13, 13), rnd.in(-19.8f, 19.8f)}));
  for (int i = 0; i < 7; ++i)
    sparkle(r, {rnd.in(-12, 12), rnd.in(-19, 19)}, rnd.in(0.25f, 0.55f), rgb(255, 230, 255, 230));
  // Two small planets per tile.
  // No orange, red or blue: those are the fireballs' colours.
  const Color tones[4] = {rgb(196, 176, 255), rgb(255, 196, 236), rgb(236, 228, 255),
                          rgb(170, 255, 160)};
  for (int i = 0; i < 2; ++i) {
    const Vec2 at{rnd.in(-8, 8), -10 + 20 * static_cast<float>(i) + rnd.in(-3, 3)};
    const Color c = tones[static_cast<int>(rnd.in(0, 3.99f))];
    const float d = rnd.in(1.2f, 2.2f);
    ShapePart& body = r.add(circle(d, c, at));
    body.gradient = true;
    body.color2 = lighter(c, 0.4f);
    body.gradient_angle = 60;
    ShapePart& band = r.add(stroke(ellipse_points({0, 0}, {d * 0.95f, d * 0.2f}, 0, 360, 32), 0.1f,
                                   lighter(c, 0.55f), true));
    band.offset = at;
    band.rotation = -18;
  }
}

using TileArt = void (*)(ShapeRenderer&, Scatter&);
const TileArt kTileArt[kLocationCount] = {sky_tile,        sunset_tile, night_tile,
                                          underwater_tile, forest_tile, space_tile};

// ---------------------------------------------------------------------------------------
// Far objects: so far away that they stay where they are on screen (parallax 1).

// The far object's art, and where it stands in its background.
Vec3 draw_far(ShapeRenderer& r, int loc) {
  // High on the left, clear of the score and the buttons.
  Vec3 at{-5, 21, -0.3f};
  switch (loc) {
    case 0:
      r.add(circle(7, rgb(255, 250, 200, 60)));
      r.add(circle(4.6f, rgb(255, 240, 150, 110)));
      lit(r.add(circle(3.2f, rgb(255, 226, 80))), 0.2f);
      break;
    case 1:
      r.add(circle(9, rgb(255, 230, 160, 50)));
      r.add(circle(6, rgb(255, 200, 120, 90)));
      lit(r.add(circle(4.4f, rgb(255, 150, 80))), 0.25f);
      break;
    case 2:
      r.add(circle(6.5f, rgb(230, 230, 255, 40)));
      lit(r.add(circle(3.6f, rgb(240, 240, 225))), 0.15f);
      r.add(circle(0.9f, rgb(200, 200, 200), {-0.6f, 0.5f}));
      r.add(circle(0.6f, rgb(205, 205, 205), {0.8f, -0.4f}));
      r.add(circle(0.4f, rgb(210, 210, 205), {0.1f, -1.1f}));
      break;
    case 3:
      // The bright surface far above.
      at = {0, 30, -0.3f};
      r.add(ellipse({30, 6}, rgb(200, 255, 255, 50)));
      r.add(ellipse({20, 3}, rgb(230, 255, 255, 70)));
      break;
    case 4:
      at = {-4, 24, -0.3f};
      r.add(circle(9, rgb(255, 255, 210, 50)));
      r.add(circle(5, rgb(255, 255, 220, 80)));
      break;
    default: {
      // A pale ringed planet, not an orange sun a fireball could hide against.
      ShapePart& p = r.add(circle(4.5f, rgb(150, 160, 240)));
      p.gradient = true;
      p.color2 = rgb(215, 220, 255);
      p.gradient_angle = 70;
      r.add(ring(7.2f, 0.5f, rgb(255, 220, 255, 150)));
      break;
    }
  }
  return at;
}

void far_object(Object* root, int loc) {
  Object* o = child(root, "Far");
  o->add<ObjectsParalla>()->paralaxSpeed = 1;
  o->set_local_position(draw_far(*renderer(o, kOrderFar), loc));
}

// ---------------------------------------------------------------------------------------
// Fish

// Fish `i` of a school (0 … 2), facing -x.
void draw_fish(ShapeRenderer& r, int i) {
  const Color tones[3] = {rgb(255, 170, 60), rgb(255, 230, 90), rgb(255, 120, 140)};
  Sketch sk(r, rgb(60, 50, 80, 160), 0.05f);
  sk.body(poly({{0.5f, 0}, {1.05f, 0.4f}, {1.05f, -0.4f}}, darker(tones[i], 0.1f)));
  lit(sk.body(ellipse({1.2f, 0.7f}, tones[i])), 0.3f);
  sk.detail(circle(0.18f, Color{1, 1, 1, 1}, {-0.3f, 0.08f}));
  sk.detail(circle(0.09f, rgb(30, 30, 50), {-0.33f, 0.08f}));
  sk.detail(arc(0.5f, 0.05f, 100, 260, darker(tones[i], 0.25f), {0.05f, 0}));
}

// Where the school's fish swim, relative to the first.
const Vec2 kSchool[3] = {{0, 0}, {2.4f, -2.0f}, {3.4f, 1.6f}};

// A small school swimming toward -x. Drawn behind the play column (local z 3).
Object* make_fish() {
  Object* f = eng::engine().create_template("Fish");
  f->add<fishMove>()->fishMoveSpeed = 3;
  const Vec2* spots = kSchool;
  for (int i = 0; i < 3; ++i) {
    Object* one = child(f, "FishBody" + std::to_string(i), {spots[i].x, spots[i].y, 3});
    const float s = i == 0 ? 1.6f : 1.2f;
    one->set_local_scale({s, s, s});
    draw_fish(*renderer(one, kOrderFish), i);
  }
  return f;
}

// Shafts of light slanting down from the surface.
constexpr int kRays = 5;
Vec3 ray_place(int i) { return {-8 + 4.2f * static_cast<float>(i), 14, -0.2f}; }
void draw_ray(ShapeRenderer& r, int i) {
  r.add(poly({{-0.6f, 14}, {0.6f, 14}, {3.5f, -16}, {1.2f, -16}},
             rgb(220, 255, 255, 26 + 6 * (i % 2))));
}

void light_rays(Object* root) {
  for (int i = 0; i < kRays; ++i) {
    Object* ray = child(root, "Ray" + std::to_string(i), ray_place(i));
    ray->add<ObjectsParalla>()->paralaxSpeed = 1;
    draw_ray(*renderer(ray, kOrderFar), i);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Backgrounds

Object* make_location_background(int loc) {
  Object* root = eng::engine().create_template("Background" + std::to_string(loc));
  Object* tiles = child(root, "Tiles");
  auto* scroll = tiles->add<ScrollBG>();
  scroll->backgroundSize = kTileHeight;
  scroll->viewZone = kViewZone;
  scroll->paralaxSpeed = kParallax;
  for (int t = 0; t < 3; ++t) {
    Object* tile =
        child(tiles, "Tile" + std::to_string(t), {0, kTileHeight * static_cast<float>(t), 0});
    // Alternate mirror states from the start, so the first seams already match.
    if (t % 2) tile->set_local_scale({1, -1, 1});
    Scatter rnd(static_cast<uint32_t>(loc * 16 + t));
    kTileArt[loc](*renderer(tile, kOrderBackdrop), rnd);
  }
  if (loc == 3) {
    light_rays(root);  // children 1 to 5
    // Low in the view, below the balloon: the top is where birds and fireballs come in.
    Object* layer = child(root, "FishLayer", {0, -9, 0});  // child 6
    layer->add<ObjectsParalla>()->paralaxSpeed = 1;
    root->add<UnderWaterFishMove>()->fish = make_fish();
  } else {
    far_object(root, loc);
  }
  return root;
}

Object* place_location_background(int loc) {
  if (loc < 0 || loc >= kLocationCount) loc = 0;
  const eng::Screen& s = eng::screen();
  const float a =
      s.width > 0 ? static_cast<float>(s.height) / static_cast<float>(s.width) : 16.0f / 9.0f;
  // The height the endless run screen gives the copy, so its lower edge meets the screen's.
  return eng::engine().instantiate(make_location_background(loc),
                                   {0, -100 * a / 40.01751f - 1.55f, 5}, eng::Quat::identity());
}

// ---------------------------------------------------------------------------------------
// Previews

namespace {

// Everything a preview draws, in background units, back to front.
struct PreviewArt {
  std::vector<ShapePart> tile;  // the first tile, centred on the origin
  std::vector<ShapePart> far;   // the far object, at far_at
  Vec2 far_at;
  std::vector<std::vector<ShapePart>> rays;  // the underwater light rays, at ray_at
  std::vector<Vec2> ray_at;
  std::vector<ShapePart> fish[3];
  std::vector<ShapePart> wall[2];  // left and right, in the wall material
};

std::vector<ShapePart> parts_of(void (*draw)(ShapeRenderer&, int), int arg) {
  ShapeRenderer r;  // a loose renderer, never in a scene: only its parts are kept
  draw(r, arg);
  return std::move(r.parts);
}

std::shared_ptr<const PreviewArt> preview_art(int loc) {
  auto a = std::make_shared<PreviewArt>();
  {
    ShapeRenderer r;
    Scatter rnd(static_cast<uint32_t>(loc * 16));  // the first tile's own scatter
    kTileArt[loc](r, rnd);
    a->tile = std::move(r.parts);
  }
  if (loc == 3) {
    for (int i = 0; i < kRays; ++i) {
      a->rays.push_back(parts_of(draw_ray, i));
      a->ray_at.push_back({ray_place(i).x, ray_place(i).y});
    }
    for (int i = 0; i < 3; ++i) a->fish[i] = parts_of(draw_fish, i);
  } else {
    ShapeRenderer r;
    const Vec3 at = draw_far(r, loc);
    a->far = std::move(r.parts);
    a->far_at = {at.x, at.y};
  }
  for (int side = 0; side < 2; ++side)
    a->wall[side] =
        parts_of([](ShapeRenderer& r, int left) { art::draw_wall_segment(r, 60, left); }, 1 - side);
  return a;
}

// Width of the preview in background units: the width a run shows of its background.
constexpr float kPreviewWidth = 22.4f;

}  // namespace

eng::ui::SpriteRef location_preview(int loc, Color wall, float corner) {
  if (loc < 0 || loc >= kLocationCount) loc = 0;
  std::shared_ptr<const PreviewArt> art = preview_art(loc);
  auto wall_material = std::make_shared<eng::Material>(wall);
  return eng::ui::make_sprite(
      "location" + std::to_string(loc),
      [art, wall_material, loc, corner](eng::Painter& p, const eng::Rect& frame, Color tint) {
        // A card with rounded corners, the picture set into it far enough for its square
        // corners to stay inside them.
        eng::Rect box = frame;
        if (corner > 0) {
          p.fill_rounded_rect(frame, corner, eng::ui::tint(Color{1, 1, 1, 1}, tint));
          const float inset = corner * 0.35f;
          box = {frame.x + inset, frame.y + inset, frame.w - 2 * inset, frame.h - 2 * inset};
        }
        // Painter units per background unit: the width a run shows, or more for a box too
        // tall for one tile.
        const float k = std::max(box.w / kPreviewWidth, box.h / (kTileHeight - 0.4f));
        const float half_h = box.h * 0.5f / k;
        // The window a run opens on: the lower middle of the first tile, its far object
        // brought in under the top edge as the run's first screen shows it; never past the
        // tile's ends.
        const Vec2 centre{box.center().x, box.center().y};
        const float edge = kTileHeight * 0.5f - 0.2f;
        const float window_y = std::clamp(4.0f, half_h - edge, edge - half_h);
        auto at = [&](Vec2 q) { return Vec2{centre.x + q.x * k, centre.y + (q.y - window_y) * k}; };
        p.push_clip(box);
        eng::draw_parts(p, art->tile, nullptr, at({0, 0}), k, tint);
        for (size_t i = 0; i < art->rays.size(); ++i)
          eng::draw_parts(p, art->rays[i], nullptr, at({art->ray_at[i].x, art->ray_at[i].y - 4}), k,
                          tint);
        if (!art->far.empty()) {
          const float y = std::min(art->far_at.y - 8, window_y + half_h - 4.5f);
          eng::draw_parts(p, art->far, nullptr, at({art->far_at.x, y}), k, tint);
        }
        if (loc == 3)
          for (int i = 0; i < 3; ++i)
            eng::draw_parts(p, art->fish[i], nullptr, at(Vec2{3, 10} + kSchool[i] * 1.4f), k * 1.4f,
                            tint);
        // The side walls stand at the column's edges, a little inside the backdrop's view.
        for (int side = 0; side < 2; ++side) {
          const float x = (side == 0 ? -1.0f : 1.0f) * (kPreviewWidth * 0.5f - 0.25f);
          eng::draw_parts(p, art->wall[side], wall_material.get(), at({x, window_y}), k, tint);
        }
        p.pop_clip();
      });
}

std::vector<Object*> make_location_backgrounds() {
  std::vector<Object*> out;
  for (int loc = 0; loc < kLocationCount; ++loc) out.push_back(make_location_background(loc));
  return out;
}

}  // namespace game::kit
