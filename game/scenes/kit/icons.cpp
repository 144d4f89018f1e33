// The pictures of the interface kit, drawn into the image's box and tinted by its colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/shape.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/widgets.h"

namespace game::widgets {

using eng::Painter;
using eng::Rect;
namespace ui = eng::ui;

// The pattern the pictures here follow: the function gives `make_sprite` a name and a drawing
// function, which gets the box `b` and the tint `t` on each drawing. Shapes are therefore placed
// relative to `b`, and colours go through `ui::tint` so that the image's colour reaches them. The
// y axis points up: a larger y is nearer the top of the box.
ui::SpriteRef coin_icon() {
  return ui::make_sprite("coin", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    // Half the shorter side, so the coin stays round and inside a box that is not square: a 200 by
    // 100 box gives r = 50.
    const float r = std::min(b.w, b.h) * 0.5f;
    // The dark disc goes first; the lighter one covers all but a rim 0.14 r wide, 7 units at r =
    // 50.
    p.fill_circle(c, r, ui::tint(Color::rgba8(196, 130, 10), t));
    // The gradient's first colour is the lower one and the second the upper. It spans the whole
    // box, so in a tall box the coin shows just the middle part of it.
    p.fill_circle(c, r * 0.86f,
                  eng::Paint::vertical(b, ui::tint(Color::rgba8(255, 184, 30), t),
                                       ui::tint(Color::rgba8(255, 230, 110), t)));
    // A cut gem, widest slightly above the middle (0.08 r). The corners go round in order and form
    // a convex shape, as `fill_polygon` needs.
    p.fill_polygon({{c.x, c.y + r * 0.5f},
                    {c.x + r * 0.36f, c.y + r * 0.08f},
                    {c.x, c.y - r * 0.46f},
                    {c.x - r * 0.36f, c.y + r * 0.08f}},
                   ui::tint(Color::rgba8(120, 230, 255), t));
  });
}

// An open ring with an arrow head laid over it in the same colour, so the two read as one shape.
ui::SpriteRef restart_icon() {
  return ui::make_sprite("restart", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    // The stroke below is centred on this radius, so its outer edge lies at 1.17 r, about 0.42 of
    // the shorter side. A thicker stroke needs a smaller r to stay within the half side.
    const float r = std::min(b.w, b.h) * 0.36f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    // Angles are in degrees, from the +x axis toward +y. The sweep covers 290 degrees and leaves a
    // gap of 70 at the right, between 350 and 60.
    p.fill_arc(c, r, r * 0.34f, 60, 350, w, eng::LineCap::Round);
    // Arrow head at the arc's start, pointing along the turn.
    const float a = 60 * eng::kDeg2Rad;
    // The point of the stroke's centre line at 60 degrees: 0.5 r right of the centre and 0.87 r
    // above it. The head's corners are offsets from here, so a change of the arc's start angle has
    // to be made in both places.
    const Vec2 tip{c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    p.fill_polygon({{tip.x - r * 0.55f, tip.y + r * 0.08f},
                    {tip.x + r * 0.25f, tip.y + r * 0.5f},
                    {tip.x + r * 0.22f, tip.y - r * 0.42f}},
                   w);
  });
}

ui::SpriteRef replay_icon() {
  return ui::make_sprite("replay", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.44f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    p.fill_ring(c, r, r * 0.2f, w);
    // The triangle reaches further right than left (0.5 r against 0.32 r), because its mass sits
    // at the blunt side: its centroid is then within 0.05 r of the ring's centre, and it looks
    // centred.
    p.fill_polygon({{c.x - r * 0.32f, c.y - r * 0.45f},
                    {c.x + r * 0.5f, c.y},
                    {c.x - r * 0.32f, c.y + r * 0.45f}},
                   w);
  });
}

// A roof, the walls and a door, painted in that order so that each later part hides the edges it
// overlaps.
ui::SpriteRef home_icon() {
  return ui::make_sprite("home", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.42f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    p.fill_polygon({{c.x - r, c.y + r * 0.05f}, {c.x, c.y + r * 0.9f}, {c.x + r, c.y + r * 0.05f}},
                   w);
    // The walls rise to 0.2 r, past the roof's base at 0.05 r. At that height the roof is still
    // 0.82 r to each side against the walls' 0.68 r, so their rounded upper corners disappear in
    // it.
    p.fill_rounded_rect(Rect{c.x - r * 0.68f, c.y - r * 0.8f, r * 1.36f, r * 1.0f}, r * 0.12f, w);
    // The door stands on the walls' lower edge (both start at -0.8 r). It is a blue shape on top,
    // not a hole, so it stays blue on a background of another colour.
    p.fill_rounded_rect(Rect{c.x - r * 0.2f, c.y - r * 0.8f, r * 0.4f, r * 0.58f}, r * 0.1f,
                        ui::tint(Color::rgba8(60, 120, 230), t));
  });
}

ui::SpriteRef video_icon() {
  return ui::make_sprite("video", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The plate is 1.9 r wide, 95% of the shorter side, and 1.4 r high; its corners are rounded by
    // 0.3 r.
    p.fill_rounded_rect(Rect::centered(c, {r * 1.9f, r * 1.4f}), r * 0.3f,
                        ui::tint(Color::rgba8(120, 70, 200), t));
    // Shifted right like the triangle of `replay_icon`, so that its centroid falls close to the
    // middle of the plate.
    p.fill_polygon({{c.x - r * 0.3f, c.y + r * 0.42f},
                    {c.x + r * 0.5f, c.y},
                    {c.x - r * 0.3f, c.y - r * 0.42f}},
                   ui::tint(Color{1, 1, 1, 1}, t));
  });
}

// A balloon with crossed-out eyes and a frown, built from the back to the front: string, knot,
// ink, rubber, highlight, face. The order matters, since each layer hides the joints of the one
// before it.
ui::SpriteRef sad_balloon_icon() {
  return ui::make_sprite("sad balloon", [](Painter& p, const Rect& b, Color t) {
    const float r = std::min(b.w, b.h) * 0.36f;
    // The body's centre is 0.2 r above the box's, which leaves room below for the knot and the
    // string.
    const Vec2 c{b.center().x, b.center().y + r * 0.2f};
    const Color ink = ui::tint(kInk, t);
    // The string starts inside the knot, at -1.2 r, so its upper end is hidden when the knot is
    // painted over it.
    p.line({c.x, c.y - r * 1.2f}, {c.x + r * 0.18f, c.y - r * 1.75f}, r * 0.08f,
           ui::tint(Color{1, 1, 1, 0.9f}, t));
    // The knot points up into the body: its tip at -1.02 r lies inside the ink ellipse, which
    // reaches down to -1.2 r and covers it.
    p.fill_polygon({{c.x - r * 0.18f, c.y - r * 1.25f},
                    {c.x + r * 0.18f, c.y - r * 1.25f},
                    {c.x, c.y - r * 1.02f}},
                   ui::tint(Color::rgba8(200, 40, 60), t));
    // The outline is a larger ellipse underneath: 1.08 against 1 across and 1.2 against 1.12 up
    // leave 0.08 r of ink on every side.
    p.fill_ellipse(c, {r * 1.08f, r * 1.2f}, ink);
    // The gradient gets a box of its own, barely taller than the body (2.3 r against 2.24 r), so
    // that nearly its full range of colour shows on the balloon instead of being spread over the
    // whole image.
    const Rect box = Rect::centered(c, {r * 2, r * 2.3f});
    p.fill_ellipse(c, {r, r * 1.12f},
                   eng::Paint::vertical(box, ui::tint(Color::rgba8(215, 45, 70), t),
                                        ui::tint(Color::rgba8(255, 110, 120), t)));
    p.fill_ellipse({c.x - r * 0.45f, c.y + r * 0.5f}, {r * 0.18f, r * 0.3f},
                   ui::tint(Color{1, 1, 1, 0.6f}, t), -25);
    // `e` is half the width of an eye's cross, so each cross is 0.32 r across; `w` is the line
    // width shared by the eyes and the mouth.
    const float e = r * 0.16f, w = r * 0.1f;
    for (float sx : {-0.36f, 0.36f}) {
      const Vec2 eye{c.x + sx * r, c.y + r * 0.12f};
      p.line({eye.x - e, eye.y - e}, {eye.x + e, eye.y + e}, w, ink);
      p.line({eye.x - e, eye.y + e}, {eye.x + e, eye.y - e}, w, ink);
    }
    // With y up, 30 to 150 degrees is the top of a circle, an arch, which reads as a frown. The
    // circle's centre is low, at -0.55 r, so the arch peaks at -0.25 r. A smile would take the
    // lower part, 210 to 330.
    p.fill_arc({c.x, c.y - r * 0.55f}, r * 0.3f, w, 30, 150, ink, eng::LineCap::Round);
  });
}

ui::SpriteRef pause_icon() {
  return ui::make_sprite("pause", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The darker disc sits 0.06 r lower and shows as a thickness under the button: at the bottom
    // it reaches 1.06 r against the face's 0.94 r, while at the top both end at 0.94 r and no rim
    // is left.
    p.fill_circle({c.x, c.y - r * 0.06f}, r, ui::tint(Color::rgba8(200, 130, 10), t));
    p.fill_circle(c, r * 0.94f,
                  eng::Paint::vertical(b, ui::tint(Color::rgba8(255, 180, 30), t),
                                       ui::tint(Color::rgba8(255, 222, 90), t)));
    const Color bar = ui::tint(Color{1, 1, 1, 1}, t);
    // The bars are 0.24 r wide with their centres 0.22 r off the middle, which leaves a gap of 0.2
    // r between them.
    for (float sx : {-1.0f, 1.0f})
      p.fill_rounded_rect(Rect::centered({c.x + sx * r * 0.22f, c.y}, {r * 0.24f, r * 0.9f}),
                          r * 0.1f, bar);
  });
}

ui::SpriteRef flame_icon() {
  return ui::make_sprite("flame", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // Each flame is a disc with a triangle on it, which together make a drop. The triangle's base
    // corners must stay inside the disc or they would stick out: at their height the disc is 0.61
    // r to each side, the corners 0.58 r.
    p.fill_circle({c.x, c.y - r * 0.2f}, r * 0.62f, ui::tint(Color::rgba8(255, 110, 30), t));
    p.fill_polygon({{c.x - r * 0.58f, c.y - r * 0.1f},
                    {c.x, c.y + r * 0.95f},
                    {c.x + r * 0.58f, c.y - r * 0.1f}},
                   ui::tint(Color::rgba8(255, 110, 30), t));
    // The inner flame is built the same way and sits lower, so more of the outer colour shows
    // above it. Here the disc is 0.35 r to each side where the triangle's corners are at 0.32 r.
    p.fill_circle({c.x, c.y - r * 0.3f}, r * 0.36f, ui::tint(Color::rgba8(255, 220, 90), t));
    p.fill_polygon({{c.x - r * 0.32f, c.y - r * 0.2f},
                    {c.x, c.y + r * 0.4f},
                    {c.x + r * 0.32f, c.y - r * 0.2f}},
                   ui::tint(Color::rgba8(255, 220, 90), t));
  });
}

ui::SpriteRef shield_icon() {
  return ui::make_sprite("shield", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // Flat top `top` high and `w` half wide, sides down to `w_mid` at `mid`, a point at `tip`.
    auto shield = [&](float w, float top, float w_mid, float mid, float tip, Color col) {
      // The corners go clockwise from the upper left. The outline has to stay convex for
      // `fill_polygon`, so `w_mid` may not be so small that the sides bend inward on their way to
      // the tip.
      const Vec2 pts[5] = {{c.x - r * w, c.y + r * top},
                           {c.x + r * w, c.y + r * top},
                           {c.x + r * w_mid, c.y + r * mid},
                           {c.x, c.y + r * tip},
                           {c.x - r * w_mid, c.y + r * mid}};
      p.fill_polygon(pts, 5, ui::tint(col, t));
    };
    // The dark shield first, then a smaller light one over it. The border left between them is
    // 0.18 r at the top and 0.25 r at the tip.
    shield(0.8f, 0.8f, 0.75f, -0.1f, -0.95f, Color::rgba8(30, 110, 220));
    shield(0.58f, 0.62f, 0.54f, -0.05f, -0.7f, Color::rgba8(110, 200, 255));
  });
}

ui::SpriteRef levels_icon() {
  return ui::make_sprite("levels", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The mound of ground. It spans -0.85 r to -0.25 r, and the pole's foot at -0.5 r ends within
    // it.
    p.fill_ellipse({c.x, c.y - r * 0.55f}, {r * 0.8f, r * 0.3f},
                   ui::tint(Color::rgba8(90, 200, 110), t));
    p.fill_rect(Rect::centered({c.x - r * 0.2f, c.y + r * 0.05f}, {r * 0.12f, r * 1.1f}),
                ui::tint(kInk, t));
    // The flag's straight edge at -0.14 r is flush with the right side of the pole (centre -0.2 r,
    // half width 0.06 r), and its upper corner is level with the pole's top at 0.6 r.
    p.fill_polygon({{c.x - r * 0.14f, c.y + r * 0.6f},
                    {c.x + r * 0.55f, c.y + r * 0.38f},
                    {c.x - r * 0.14f, c.y + r * 0.14f}},
                   ui::tint(Color::rgba8(255, 80, 90), t));
  });
}

// Returns one picture for each balloon kind, made at the first request and kept in a static table,
// so later calls hand out the same sprite. A kind out of range gets the picture of kind 0.
ui::SpriteRef balloon_picture(int kind) {
  if (kind < 0 || kind >= art::kBalloonKinds) kind = 0;
  static std::array<ui::SpriteRef, art::kBalloonKinds> made;
  // A reference to the table's slot, not a copy: the assignment further down is what fills the
  // cache.
  ui::SpriteRef& sprite = made[static_cast<size_t>(kind)];
  if (sprite) return sprite;
  // The model as the world draws it, built once into a renderer of its own.
  auto model = std::make_shared<eng::ShapeRenderer>();
  // The drawing function captures the shared pointer, so the shapes stay alive as long as that
  // function does. They are filled in here, once, and merely read when the picture is painted.
  art::draw_balloon(*model, kind);
  // The floor of 0.1 keeps the division in the drawing function from blowing up for a model
  // without extent.
  const float radius = std::max(model->local_radius(), 0.1f);
  sprite = ui::make_sprite(std::string("balloon ") + art::kBalloonNames[kind],
                           [model, radius](Painter& p, const Rect& b, Color t) {
                             // Model units to box units: a model of radius 2 in a 100 by 100 box
                             // gets 50 / 2 = 25, so its radius just reaches the nearer sides.
                             const float scale = std::min(b.w, b.h) * 0.5f / radius;
                             eng::draw_parts(p, model->parts, model->material.get(), b.center(),
                                             scale, t);
                           });
  return sprite;
}

// ---------------------------------------------------------------------------------------
// The menu's pictures

namespace {

// A five-pointed star's outline, `n` points of the star alternating outer and inner radius.
std::vector<Vec2> star_points(Vec2 c, float r_out, float r_in) {
  // Ten points, counter-clockwise from the tip that points straight up. Even indices are tips (90,
  // 162, 234, 306 and 18 degrees), odd ones the notches between them; `fill_star` relies on this
  // order.
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = (90 + 36 * static_cast<float>(i)) * eng::kDeg2Rad;
    const float r = i % 2 == 0 ? r_out : r_in;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return pts;
}

// Fills a star as five triangles from its centre (the painter fills convex polygons).
void fill_star(Painter& p, Vec2 c, float r_out, float r_in, const eng::Paint& paint) {
  // Each piece is a kite: the centre, a notch, a tip and the next notch. The kites share edges but
  // do not overlap, so a translucent paint stays even across the star. A gradient should be built
  // over one common box, as `star_icon` does, to run on from piece to piece.
  const std::vector<Vec2> pts = star_points(c, r_out, r_in);
  // The top tip is point 0, so its kite wraps round the end of the list and is written out. The
  // loop does the other four, with i = 1, 3, 5 and 7; the last one uses points 7, 8 and 9.
  p.fill_polygon({c, pts[9], pts[0], pts[1]}, paint);
  for (int i = 1; i < 9; i += 2) p.fill_polygon({c, pts[i], pts[i + 1], pts[i + 2]}, paint);
}

}  // namespace

ui::SpriteRef gear_icon() {
  return ui::make_sprite("gear", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    // Four bars through the centre, turned by 0, 45, 90 and 135 degrees, make eight teeth, since
    // each bar sticks out at both ends.
    for (int i = 0; i < 4; ++i)
      p.fill_rounded_rect(Rect::centered(c, {r * 0.42f, r * 1.96f}), r * 0.1f, w, 45.0f * i);
    // The body covers the crossing of the bars; the teeth stand out from 0.66 r to 0.98 r.
    p.fill_circle(c, r * 0.66f, w);
    // The hub is a painted blue disc, not an opening, so it does not take the colour of whatever
    // lies behind the icon.
    p.fill_circle(c, r * 0.28f, ui::tint(Color::rgba8(40, 100, 200), t));
  });
}

ui::SpriteRef close_icon() {
  return ui::make_sprite("close", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    // Smaller than in most pictures here, since the thick strokes reach past their end points:
    // half of their width alone is 0.21 r.
    const float r = std::min(b.w, b.h) * 0.32f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    p.line({c.x - r, c.y - r}, {c.x + r, c.y + r}, r * 0.42f, w);
    p.line({c.x - r, c.y + r}, {c.x + r, c.y - r}, r * 0.42f, w);
  });
}

ui::SpriteRef check_icon() {
  return ui::make_sprite("check", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.4f;
    // One polyline rather than two lines, so the painter handles the corner at the bottom as a
    // joint of a single stroke.
    p.polyline({{c.x - r * 0.8f, c.y},
                {c.x - r * 0.2f, c.y - r * 0.6f},
                {c.x + r * 0.85f, c.y + r * 0.6f}},
               r * 0.34f, ui::tint(Color{1, 1, 1, 1}, t));
  });
}

ui::SpriteRef music_icon() {
  return ui::make_sprite("music", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    // The note heads' centres. The second is 0.16 r higher, and the stems' tops and the beam rise
    // by the same amount, which keeps the pair parallel.
    const Vec2 h1{c.x - r * 0.42f, c.y - r * 0.5f}, h2{c.x + r * 0.5f, c.y - r * 0.34f};
    p.fill_ellipse(h1, {r * 0.3f, r * 0.23f}, w, 20);
    p.fill_ellipse(h2, {r * 0.3f, r * 0.23f}, w, 20);
    const float sw = r * 0.13f;
    // The stem runs up from the right side of the head. Its butt end at 0.7 r lies inside the
    // beam, which covers 0.56 r to 0.82 r on this side, so no separate cap shows.
    p.line({h1.x + r * 0.22f, h1.y + r * 0.05f}, {h1.x + r * 0.22f, c.y + r * 0.7f}, sw, w,
           eng::LineCap::Butt);
    p.line({h2.x + r * 0.22f, h2.y + r * 0.05f}, {h2.x + r * 0.22f, c.y + r * 0.86f}, sw, w,
           eng::LineCap::Butt);
    // The beam's ends line up with the outer sides of the stems: 0.22 r less or plus half a stem
    // (0.065 r) gives about 0.16 r at the left and 0.28 r at the right.
    p.fill_polygon({{h1.x + r * 0.16f, c.y + r * 0.56f},
                    {h2.x + r * 0.28f, c.y + r * 0.72f},
                    {h2.x + r * 0.28f, c.y + r * 0.98f},
                    {h1.x + r * 0.16f, c.y + r * 0.82f}},
                   w);
  });
}

ui::SpriteRef sound_icon() {
  return ui::make_sprite("sound", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    // Where the speaker's box meets its cone; both are placed from this x, so moving it moves the
    // whole speaker and its waves.
    const float x0 = c.x - r * 0.5f;
    // The box ends 0.02 r past `x0`, under the cone, so no seam shows between the two.
    p.fill_rounded_rect(Rect{x0 - r * 0.38f, c.y - r * 0.26f, r * 0.4f, r * 0.52f}, r * 0.06f, w);
    p.fill_polygon({{x0, c.y + r * 0.26f},
                    {x0 + r * 0.5f, c.y + r * 0.68f},
                    {x0 + r * 0.5f, c.y - r * 0.68f},
                    {x0, c.y - r * 0.26f}},
                   w);
    // Both waves are centred on the middle of the cone's mouth, which falls on c.x, and open to
    // the right. The outer one ends at 0.78 r + 0.065 r = 0.845 r, still inside the box.
    p.fill_arc({x0 + r * 0.5f, c.y}, r * 0.42f, r * 0.13f, -50, 50, w, eng::LineCap::Round);
    p.fill_arc({x0 + r * 0.5f, c.y}, r * 0.78f, r * 0.13f, -50, 50, w, eng::LineCap::Round);
  });
}

ui::SpriteRef lock_icon() {
  return ui::make_sprite("lock", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color shackle = ui::tint(Color::rgba8(70, 78, 110), t);
    // The shackle: the upper half of a ring, then two straight legs of the same thickness going
    // down from its ends. The legs use butt caps so that they continue the ring without a bulge at
    // the joint.
    p.fill_arc({c.x, c.y + r * 0.12f}, r * 0.42f, r * 0.17f, 0, 180, shackle);
    p.line({c.x - r * 0.42f, c.y + r * 0.12f}, {c.x - r * 0.42f, c.y - r * 0.1f}, r * 0.17f,
           shackle, eng::LineCap::Butt);
    p.line({c.x + r * 0.42f, c.y + r * 0.12f}, {c.x + r * 0.42f, c.y - r * 0.1f}, r * 0.17f,
           shackle, eng::LineCap::Butt);
    // The body's top is at 0.08 r, above the legs' ends at -0.1 r. As it is painted after the
    // shackle, it hides those ends.
    const Rect body{c.x - r * 0.68f, c.y - r * 0.9f, r * 1.36f, r * 0.98f};
    p.fill_rounded_rect(body, r * 0.2f, ui::tint(Color::rgba8(200, 140, 20), t));
    // The face is inset by 0.06 r at the sides, 0.08 r at the bottom and 0.04 r at the top, so the
    // darker rim is thickest below, like the edge of a raised plate.
    p.fill_rounded_rect(
        Rect{body.x + r * 0.06f, body.y + r * 0.08f, body.w - r * 0.12f, body.h - r * 0.12f},
        r * 0.16f,
        eng::Paint::vertical(body, ui::tint(Color::rgba8(255, 190, 40), t),
                             ui::tint(Color::rgba8(255, 226, 110), t)));
    // The keyhole: a round hole with a slot running down from inside it, in one colour so that
    // they merge.
    p.fill_circle({c.x, c.y - r * 0.34f}, r * 0.14f, ui::tint(Color::rgba8(120, 70, 10), t));
    p.line({c.x, c.y - r * 0.38f}, {c.x, c.y - r * 0.62f}, r * 0.12f,
           ui::tint(Color::rgba8(120, 70, 10), t));
  });
}

ui::SpriteRef star_icon() {
  return ui::make_sprite("star", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The dark star is the rim, the smaller gradient star the face. Both centres are a little
    // below the box's, the rim's by 0.04 r and the face's by 0.02 r, so the rim is heavier below.
    fill_star(p, {c.x, c.y - r * 0.04f}, r, r * 0.48f, ui::tint(Color::rgba8(215, 130, 10), t));
    fill_star(p, {c.x, c.y - r * 0.02f}, r * 0.8f, r * 0.38f,
              eng::Paint::vertical(b, ui::tint(Color::rgba8(255, 180, 20), t),
                                   ui::tint(Color::rgba8(255, 236, 120), t)));
  });
}

ui::SpriteRef star_slot_icon() {
  return ui::make_sprite("star slot", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // Placed on the same centre as the rim of `star_icon` and slightly smaller (0.92 against 1,
    // notches 0.44 against 0.48), so an earned star in the same box covers its slot completely.
    fill_star(p, {c.x, c.y - r * 0.04f}, r * 0.92f, r * 0.44f,
              ui::tint(Color{0.05f, 0.08f, 0.3f, 0.28f}, t));
  });
}

ui::SpriteRef shop_icon() {
  return ui::make_sprite("shop", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    // The handle is the upper half of a ring centred on the bag's top edge, so it rises straight
    // out of the bag.
    p.fill_arc({c.x, c.y + r * 0.3f}, r * 0.36f, r * 0.12f, 0, 180, w, eng::LineCap::Round);
    p.fill_polygon({{c.x - r * 0.72f, c.y + r * 0.3f},
                    {c.x + r * 0.72f, c.y + r * 0.3f},
                    {c.x + r * 0.84f, c.y - r * 0.84f},
                    {c.x - r * 0.84f, c.y - r * 0.84f}},
                   w);
    // The two eyelets sit 0.36 r to either side, the handle's radius, so each is directly below an
    // end of the handle.
    p.fill_circle({c.x - r * 0.36f, c.y + r * 0.08f}, r * 0.08f,
                  ui::tint(Color{0.05f, 0.08f, 0.25f, 0.45f}, t));
    p.fill_circle({c.x + r * 0.36f, c.y + r * 0.08f}, r * 0.08f,
                  ui::tint(Color{0.05f, 0.08f, 0.25f, 0.45f}, t));
  });
}

ui::SpriteRef exit_icon() {
  return ui::make_sprite("exit", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    // The door frame, open on the right where the arrow leaves.
    p.polyline({{c.x + r * 0.1f, c.y + r * 0.5f},
                {c.x + r * 0.1f, c.y + r * 0.8f},
                {c.x - r * 0.72f, c.y + r * 0.8f},
                {c.x - r * 0.72f, c.y - r * 0.8f},
                {c.x + r * 0.1f, c.y - r * 0.8f},
                {c.x + r * 0.1f, c.y - r * 0.5f}},
               r * 0.16f, w);
    // The arrow passes through the door's gap, which is open between -0.5 r and 0.5 r; the head,
    // at 0.36 r to each side, has room in it. The shaft runs 0.08 r into the head, so they join
    // without a gap.
    p.line({c.x - r * 0.3f, c.y}, {c.x + r * 0.5f, c.y}, r * 0.18f, w);
    p.fill_polygon({{c.x + r * 0.42f, c.y + r * 0.36f},
                    {c.x + r * 0.9f, c.y},
                    {c.x + r * 0.42f, c.y - r * 0.36f}},
                   w);
  });
}

ui::SpriteRef gift_icon() {
  return ui::make_sprite("gift", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color ribbon = ui::tint(Color::rgba8(255, 220, 70), t);
    // The box ends at 0.14 r and the lid begins at 0.1 r. The lid is wider and painted later, so
    // it hides the box's rounded upper corners.
    const Rect box{c.x - r * 0.72f, c.y - r * 0.86f, r * 1.44f, r * 1.0f};
    p.fill_rounded_rect(box, r * 0.12f,
                        eng::Paint::vertical(box, ui::tint(Color::rgba8(220, 50, 90), t),
                                             ui::tint(Color::rgba8(255, 90, 120), t)));
    const Rect lid{c.x - r * 0.84f, c.y + r * 0.1f, r * 1.68f, r * 0.34f};
    p.fill_rounded_rect(lid, r * 0.1f, ui::tint(Color::rgba8(255, 110, 140), t));
    // The ribbon runs from the bottom of the box to the top of the lid in one piece, so it has to
    // be painted after both.
    p.fill_rect(Rect{c.x - r * 0.13f, box.y, r * 0.26f, lid.top() - box.y}, ribbon);
    // The two loops of the bow mirror each other, with opposite tilts, and reach toward the
    // middle, where the knot's disc is painted over their inner ends.
    p.fill_ellipse({c.x - r * 0.3f, c.y + r * 0.62f}, {r * 0.3f, r * 0.18f}, ribbon, 25);
    p.fill_ellipse({c.x + r * 0.3f, c.y + r * 0.62f}, {r * 0.3f, r * 0.18f}, ribbon, -25);
    p.fill_circle({c.x, c.y + r * 0.5f}, r * 0.12f, ui::tint(Color::rgba8(240, 180, 30), t));
  });
}

ui::SpriteRef trash_icon() {
  return ui::make_sprite("trash", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    // The lid hovers 0.08 r above the bin (0.42 r against 0.34 r), and that gap is what separates
    // two shapes of one colour. The handle dips 0.04 r into the lid to look attached.
    p.fill_rounded_rect(Rect{c.x - r * 0.74f, c.y + r * 0.42f, r * 1.48f, r * 0.18f}, r * 0.06f, w);
    p.fill_rounded_rect(Rect{c.x - r * 0.2f, c.y + r * 0.56f, r * 0.4f, r * 0.18f}, r * 0.06f, w);
    p.fill_polygon({{c.x - r * 0.6f, c.y + r * 0.34f},
                    {c.x + r * 0.6f, c.y + r * 0.34f},
                    {c.x + r * 0.48f, c.y - r * 0.82f},
                    {c.x - r * 0.48f, c.y - r * 0.82f}},
                   w);
    const Color slot = ui::tint(Color{0.6f, 0.1f, 0.1f, 0.6f}, t);
    // The grooves lean inward with the bin's tapering sides: the outer ones go from 0.24 r at the
    // top to 0.24 * 0.85 = 0.204 r at the bottom, the middle one stays upright.
    for (float dx : {-0.24f, 0.0f, 0.24f})
      p.line({c.x + r * dx, c.y + r * 0.16f}, {c.x + r * dx * 0.85f, c.y - r * 0.62f}, r * 0.08f,
             slot);
  });
}

ui::SpriteRef flag_ru_icon() {
  return ui::make_sprite("flag ru", [](Painter& p, const Rect& b, Color t) {
    // The stripes use the box's real width and height, not its shorter side, so the flag fills a
    // box of any shape.
    const float h = b.h / 3;
    p.push_clip(b);
    // With y up the top stripe has the largest y: in a box 30 high at y = 0, white covers 20 to
    // 30, blue 10 to 20 and red 0 to 10.
    p.fill_rect(Rect{b.x, b.y + 2 * h, b.w, h}, ui::tint(Color{1, 1, 1, 1}, t));
    p.fill_rect(Rect{b.x, b.y + h, b.w, h}, ui::tint(Color::rgba8(0, 57, 166), t));
    p.fill_rect(Rect{b.x, b.y, b.w, h}, ui::tint(Color::rgba8(213, 43, 30), t));
    p.pop_clip();
  });
}

ui::SpriteRef flag_en_icon() {
  return ui::make_sprite("flag en", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const Color white = ui::tint(Color{1, 1, 1, 1}, t);
    const Color red = ui::tint(Color::rgba8(200, 16, 46), t);
    // The thick diagonals end exactly on the corners, and their square ends stick out past the
    // box; the clip cuts them off. Each `push_clip` needs its `pop_clip`, or the clip would stay
    // on for whatever is painted next.
    p.push_clip(b);
    p.fill_rect(b, ui::tint(Color::rgba8(1, 33, 105), t));
    const Vec2 bl{b.x, b.y}, tr{b.right(), b.top()}, tl{b.x, b.top()}, br{b.right(), b.y};
    // Line widths are taken from the height, so they keep their proportions to it however wide the
    // box is.
    const float s = b.h;
    // The order makes the pattern: white diagonals, red ones inside them, then the upright white
    // cross over both, then the red cross. At s = 100 the white cross is 34 wide and the red one
    // 20, leaving 7 of white on each side.
    p.line(bl, tr, s * 0.2f, white, eng::LineCap::Butt);
    p.line(tl, br, s * 0.2f, white, eng::LineCap::Butt);
    p.line(bl, tr, s * 0.07f, red, eng::LineCap::Butt);
    p.line(tl, br, s * 0.07f, red, eng::LineCap::Butt);
    p.fill_rect(Rect::centered(c, {b.w, s * 0.34f}), white);
    p.fill_rect(Rect::centered(c, {s * 0.34f, b.h}), white);
    p.fill_rect(Rect::centered(c, {b.w, s * 0.2f}), red);
    p.fill_rect(Rect::centered(c, {s * 0.2f, b.h}), red);
    p.pop_clip();
  });
}

namespace {

// A small hand fan at `at` blowing upward: a round head with three blades in its guard on a
// short handle, and the wind above it; `r` its size.
void little_fan(Painter& p, Vec2 at, float r, Color t) {
  // `r` is a scale and not a bound: the picture reaches from 1.02 r below `at`, the handle's end,
  // to 1.22 r above it, the end of the wind lines. Callers choose `at` and `r` with that in mind.
  const Vec2 head{at.x, at.y + r * 0.05f};
  // The handle is painted before the head, whose disc then covers its upper end.
  p.fill_rounded_rect(Rect::centered({at.x, at.y - r * 0.62f}, {r * 0.26f, r * 0.8f}), r * 0.1f,
                      ui::tint(Color::rgba8(40, 90, 200), t));
  p.fill_circle(head, r * 0.62f, ui::tint(Color::rgba8(40, 90, 200), t));
  p.fill_circle(head, r * 0.52f, ui::tint(Color::rgba8(225, 242, 255), t));
  // Blades at 90, 210 and 330 degrees. Each ellipse is turned by its own angle, so its long axis
  // points outward; it reaches 0.24 r + 0.26 r = 0.5 r, just inside the light disc of 0.52 r.
  for (int k = 0; k < 3; ++k) {
    const float a = 90.0f + 120.0f * static_cast<float>(k);
    const float rad = a * eng::kDeg2Rad;
    p.fill_ellipse({head.x + std::cos(rad) * r * 0.24f, head.y + std::sin(rad) * r * 0.24f},
                   {r * 0.26f, r * 0.13f}, ui::tint(Color::rgba8(90, 160, 255), t), a);
  }
  p.fill_circle(head, r * 0.11f, ui::tint(Color::rgba8(40, 90, 200), t));
  // The outer wind lines spread by a quarter on their way up (0.36 r to 0.45 r); the middle one,
  // with dx = 0, stays vertical.
  for (float dx : {-0.36f, 0.0f, 0.36f})
    p.line({at.x + r * dx, at.y + r * 0.82f}, {at.x + r * dx * 1.25f, at.y + r * 1.22f}, r * 0.09f,
           ui::tint(Color{1, 1, 1, 0.9f}, t));
}

// A fingertip pointing up from below `tip`.
void finger(Painter& p, Vec2 tip, float r, Color t) {
  // `tip` is the topmost point of the finger, which extends 1.4 r down from it. The corner radius
  // is half of the width, so the end is a full half circle.
  const Color skin = ui::tint(Color::rgba8(255, 205, 170), t);
  p.fill_rounded_rect(Rect{tip.x - r * 0.28f, tip.y - r * 1.4f, r * 0.56f, r * 1.4f}, r * 0.28f,
                      skin);
  p.fill_ellipse({tip.x, tip.y - r * 0.22f}, {r * 0.16f, r * 0.12f},
                 ui::tint(Color::rgba8(255, 236, 220), t));
}

}  // namespace

ui::SpriteRef scheme_finger_icon() {
  return ui::make_sprite("scheme finger", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The fan is painted first: its handle ends at about -0.45 r and the fingertip starts at -0.34
    // r, so the finger overlaps the handle and appears in front of it.
    little_fan(p, {c.x, c.y + r * 0.22f}, r * 0.66f, t);
    finger(p, {c.x, c.y - r * 0.34f}, r * 0.58f, t);
  });
}

ui::SpriteRef scheme_anywhere_icon() {
  return ui::make_sprite("scheme anywhere", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The fan is at the upper left and the finger at the lower right, apart from each other. That
    // distance is what tells this picture from `scheme_finger_icon`, where the finger is right
    // under the fan.
    little_fan(p, {c.x - r * 0.35f, c.y + r * 0.3f}, r * 0.6f, t);
    finger(p, {c.x + r * 0.4f, c.y - r * 0.3f}, r * 0.45f, t);
    // The finger's slide and the fan's matching move.
    const Color trail = ui::tint(Color{1, 1, 1, 0.85f}, t);
    // The finger's arrow; the fan's, below, points the same way. Each head starts a little before
    // its shaft ends (0.7 r against 0.75 r here), so no gap opens between them.
    p.line({c.x + r * 0.05f, c.y - r * 0.5f}, {c.x + r * 0.75f, c.y - r * 0.5f}, r * 0.07f, trail);
    p.fill_polygon({{c.x + r * 0.85f, c.y - r * 0.5f},
                    {c.x + r * 0.7f, c.y - r * 0.4f},
                    {c.x + r * 0.7f, c.y - r * 0.6f}},
                   trail);
    p.line({c.x - r * 0.75f, c.y - r * 0.02f}, {c.x + r * 0.05f, c.y - r * 0.02f}, r * 0.07f,
           trail);
    p.fill_polygon(
        {{c.x + r * 0.15f, c.y - r * 0.02f}, {c.x, c.y + r * 0.08f}, {c.x, c.y - r * 0.12f}},
        trail);
  });
}

// ---------------------------------------------------------------------------------------
// The game's name

namespace {

// One letter as strokes in a box 1 high, its width `w`.
struct Letter {
  // In units of the letter's height, measured between the centre lines of its outer strokes; the
  // painted letter is wider by the thickness of a stroke.
  float w;
  // Each inner list is one unbroken line, with x from 0 to about `w` and y from 0 at the foot to 1
  // at the top. A letter that needs the pen lifted, such as one with a crossbar, has several.
  std::vector<std::vector<Vec2>> strokes;
};

// Samples an arc into n equal steps, both ends included, which gives n + 1 points; n must be at
// least 1, since it divides. When `to` is below `from` the arc runs clockwise: 90 to -90 in 10
// steps goes down by 18 degrees at a time.
std::vector<Vec2> arc_points(Vec2 c, float r, float from, float to, int n) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= n; ++i) {
    const float a =
        (from + (to - from) * static_cast<float>(i) / static_cast<float>(n)) * eng::kDeg2Rad;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return pts;
}

// Takes `a` by value and appends to that copy, so temporaries and lists in braces can be passed
// and calls nested. A point shared by both lists stays in twice, like {0.34, 1} in `bowl`, where
// the arc begins at the line's end.
std::vector<Vec2> join(std::vector<Vec2> a, const std::vector<Vec2>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The bowl of P and R: from the stem's top round to the middle.
std::vector<Vec2> bowl() {
  // One line: up the stem from the foot, right along the top, clockwise round a half circle of
  // radius 0.25, and back to the stem at half height. It bulges to 0.34 + 0.25 = 0.59, which fits
  // the widths given to the letters that use it.
  return join({{0, 0}, {0, 1}, {0.34f, 1}},
              join(arc_points({0.34f, 0.75f}, 0.25f, 90, -90, 10), {{0, 0.5f}}));
}

const std::vector<Letter>& name_letters() {
  // Built at the first call and shared afterwards, so painting does not sample the arcs again. It
  // is const: a pass that needs shifted strokes makes its own copy.
  static const std::vector<Letter> letters = {
      {0.72f,
       {join({{0, 1}, {0, 0.36f}},
             join(arc_points({0.36f, 0.36f}, 0.36f, 180, 360, 12), {{0.72f, 1}}))}},
      {0.6f, {bowl()}},
      {0.72f,
       {join({{0, 0}, {0, 1}, {0.22f, 1}},
             join(arc_points({0.22f, 0.5f}, 0.5f, 90, -90, 16), {{0, 0}}))}},
      {0.66f, {bowl(), {{0.28f, 0.5f}, {0.66f, 0}}}},
      {0.8f, {{{0, 0}, {0.4f, 1}, {0.8f, 0}}, {{0.2f, 0.36f}, {0.6f, 0.36f}}}},
      {0.56f, {{{0, 0}, {0, 1}, {0.56f, 1}}, {{0, 0.54f}, {0.44f, 0.54f}}}},
      {0.72f, {{{0, 1}, {0.72f, 1}}, {{0.36f, 1}, {0.36f, 0}}}},
  };
  return letters;
}

// Smaller than the ink's stroke, so the ink of neighbouring letters can touch or overlap by 0.04,
// while their colours stay 0.3 - 0.22 = 0.08 apart. This is why the name is painted in whole
// passes and not letter by letter.
constexpr float kLetterGap = 0.3f;
// In units of the letter's height, like the gap. The ink shows around the colour by half the
// difference of the two strokes, (0.34 - 0.22) / 2 = 0.06.
constexpr float kInkStroke = 0.34f;
constexpr float kColorStroke = 0.22f;

}  // namespace

ui::SpriteRef game_name_picture() {
  return ui::make_sprite("game name", [](Painter& p, const Rect& b, Color t) {
    const std::vector<Letter>& letters = name_letters();
    // Starts with one ink stroke, for the half stroke that sticks out at each end of the word. The
    // loop adds a gap after every letter, and the last one is taken off again. The seven letters
    // give 4.78 + 6 * 0.3 + 0.34 = 6.92.
    float width = kInkStroke;
    for (const Letter& l : letters) width += l.w + kLetterGap;
    width -= kLetterGap;
    const float height = 1 + kInkStroke + 0.12f;  // room for the letters' hop and shadow
    // Box units per letter height, the largest that fits both ways. A 692 by 200 box gives min(692
    // / 6.92, 200 / 1.46) = min(100, 137) = 100.
    const float unit = std::min(b.w / width, b.h / height);
    // The left foot of the first letter: half a stroke in from the word's left edge, and half a
    // letter below the middle of the box. In the 692 by 200 box at (0, 0) that is (17, 50).
    const Vec2 origin{b.center().x - width * unit * 0.5f + kInkStroke * unit * 0.5f,
                      b.center().y - 0.5f * unit};
    static const Color colors[] = {Color::rgba8(255, 84, 96),  Color::rgba8(255, 150, 40),
                                   Color::rgba8(255, 206, 50), Color::rgba8(80, 205, 110),
                                   Color::rgba8(40, 185, 240), Color::rgba8(100, 120, 255),
                                   Color::rgba8(195, 105, 240)};
    // Paints one layer of the whole word: 0 the shadow, 1 the ink, 2 the colour, 3 the shine.
    // Finishing a layer for all letters before the next keeps a letter's ink from covering its
    // neighbour's colour.
    auto draw = [&](int pass) {
      float x = 0;
      for (size_t i = 0; i < letters.size(); ++i) {
        const Letter& l = letters[i];
        // Every other letter hops a little and leans, like balloons tugging on strings.
        const float hop = i % 2 ? 0.05f : -0.03f;
        const float lean = i % 2 ? -4.0f : 3.0f;
        // Saves the transform for this letter; the matching pop restores it, so hops and leans do
        // not add up along the word.
        p.push_transform();
        // Points go through these calls from the last to the first: the letter's middle is moved
        // to the origin, scaled to box units, leaned, then put in its place. Leaning before that
        // final move turns the letter about its own middle.
        p.translate({origin.x + (x + l.w * 0.5f) * unit, origin.y + (0.5f + hop) * unit});
        p.rotate(lean);
        p.scale(unit);
        p.translate({-l.w * 0.5f, -0.5f});
        const Color c = colors[i % 7];
        for (const std::vector<Vec2>& s : l.strokes) {
          const int n = static_cast<int>(s.size());
          if (pass == 0) {
            // The shift and the stroke width are in letter units, because the scale is still in
            // force; the shadow grows with the name.
            std::vector<Vec2> shadow = s;
            for (Vec2& q : shadow) q = {q.x + 0.02f, q.y - 0.09f};
            p.polyline(shadow.data(), n, kInkStroke,
                       ui::tint(Color{0.05f, 0.08f, 0.25f, 0.35f}, t));
          } else if (pass == 1) {
            p.polyline(s.data(), n, kInkStroke, ui::tint(kInk, t));
          } else if (pass == 2) {
            p.polyline(s.data(), n, kColorStroke, ui::tint(c, t));
          } else {
            // The shine is moved up and left by about 0.043 and is 0.03 to each side, so it stays
            // within the colour's half width of 0.11.
            std::vector<Vec2> shine = s;
            for (Vec2& q : shine) q = {q.x - 0.025f, q.y + 0.035f};
            p.polyline(shine.data(), n, 0.06f, ui::tint(Color{1, 1, 1, 0.55f}, t));
          }
        }
        p.pop_transform();
        // Must advance exactly as the sum of `width` does, or the word would no longer be centred.
        x += l.w + kLetterGap;
      }
    };
    for (int pass = 0; pass < 4; ++pass) draw(pass);
  });
}

ui::SpriteRef endless_icon() {
  return ui::make_sprite("endless", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // A small fireball low at the right, the balloon above it at the left.
    p.fill_circle({c.x + r * 0.42f, c.y - r * 0.45f}, r * 0.3f,
                  ui::tint(Color::rgba8(255, 140, 40), t));
    p.fill_circle({c.x + r * 0.42f, c.y - r * 0.47f}, r * 0.16f,
                  ui::tint(Color::rgba8(255, 236, 150), t));
    // The string begins at -0.05 r, inside the balloon, whose ink reaches down to -0.14 r. It is
    // painted first so that the balloon hides its upper end.
    p.line({c.x - r * 0.2f, c.y - r * 0.05f}, {c.x - r * 0.1f, c.y - r * 0.7f}, r * 0.06f,
           ui::tint(kInk, t));
    // The ink ellipse is 0.07 r larger than the coloured one in both directions, which leaves an
    // even outline.
    p.fill_ellipse({c.x - r * 0.2f, c.y + r * 0.38f}, {r * 0.44f, r * 0.52f}, ui::tint(kInk, t));
    p.fill_ellipse({c.x - r * 0.2f, c.y + r * 0.38f}, {r * 0.37f, r * 0.45f},
                   eng::Paint::vertical(b, ui::tint(Color::rgba8(240, 60, 90), t),
                                        ui::tint(Color::rgba8(255, 130, 140), t)));
    p.fill_ellipse({c.x - r * 0.34f, c.y + r * 0.55f}, {r * 0.08f, r * 0.14f},
                   ui::tint(Color{1, 1, 1, 0.7f}, t), -25);
  });
}

ui::SpriteRef add_tool_icon() {
  return ui::make_sprite("add tool", [](Painter& p, const Rect& b, Color t) {
    // The fan is moved left by 0.06 and up by 0.04 of the shorter side to make room for the plus
    // at the lower right.
    const Vec2 c{b.center().x - std::min(b.w, b.h) * 0.06f,
                 b.center().y + std::min(b.w, b.h) * 0.04f};
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    // A fan face: a ring and three blades, and wind lines blowing out to the right.
    p.fill_ring(c, r * 0.5f, r * 0.1f, w);
    // Blades at 30, 150 and 270 degrees, each turned to point outward. The position needs the
    // angle in radians, the ellipse's turn takes it in degrees.
    for (int i = 0; i < 3; ++i) {
      const float a = (30.0f + 120.0f * static_cast<float>(i)) * eng::kDeg2Rad;
      p.fill_ellipse({c.x + std::cos(a) * r * 0.22f, c.y + std::sin(a) * r * 0.22f},
                     {r * 0.2f, r * 0.1f}, w, 30.0f + 120.0f * static_cast<float>(i));
    }
    p.fill_circle(c, r * 0.08f, w);
    // The plus, on a gold disc at the lower right.
    const Vec2 q{b.center().x + r * 0.52f, b.center().y - r * 0.5f};
    // The disc is placed from the box's centre, not the fan's moved one, and is painted last, over
    // the ring. Its far edges, 0.86 r right and 0.84 r down, stay inside the box.
    p.fill_circle(q, r * 0.34f, ui::tint(kGold, t));
    p.fill_rounded_rect(Rect::centered(q, {r * 0.42f, r * 0.12f}), r * 0.05f, ui::tint(kInk, t));
    p.fill_rounded_rect(Rect::centered(q, {r * 0.12f, r * 0.42f}), r * 0.05f, ui::tint(kInk, t));
  });
}

// The two directions get sprites with different names. `clockwise` is captured by value, since the
// drawing function runs after this call has returned.
ui::SpriteRef rotate_icon(bool clockwise) {
  return ui::make_sprite(
      clockwise ? "rotate cw" : "rotate ccw", [clockwise](Painter& p, const Rect& b, Color t) {
        const Vec2 c = b.center();
        const float r = std::min(b.w, b.h) * 0.34f;
        const Color ink = ui::tint(Color::rgba8(60, 110, 230), t);
        // Clockwise, the arc is given as 140 to 400 rather than to 40, so the angle keeps rising:
        // 260 degrees through the left, the bottom and the right, open at the top. A clockwise
        // turn runs against rising angles, so its leading end is the one at 140.
        p.fill_arc(c, r, r * 0.3f, clockwise ? 140 : -140, clockwise ? 400 : 40, ink,
                   eng::LineCap::Round);
        // The head at the arc's leading end, pointing along the turn.
        const float end = (clockwise ? 140.0f : 40.0f) * eng::kDeg2Rad;
        const Vec2 tip{c.x + std::cos(end) * r, c.y + std::sin(end) * r};
        // The unit tangent at the leading end, in the direction of the turn. Clockwise at 140
        // degrees it is about (0.64, 0.77): up and to the right from the upper left.
        const Vec2 along =
            clockwise ? Vec2{std::sin(end), -std::cos(end)} : Vec2{-std::sin(end), std::cos(end)};
        const Vec2 out{std::cos(end), std::sin(end)};
        // The head's base lies across the stroke, 0.36 r to either side along the radius; its
        // point is 0.5 r ahead along the tangent.
        p.fill_polygon({{tip.x + out.x * r * 0.36f, tip.y + out.y * r * 0.36f},
                        {tip.x + along.x * r * 0.5f, tip.y + along.y * r * 0.5f},
                        {tip.x - out.x * r * 0.36f, tip.y - out.y * r * 0.36f}},
                       ink);
      });
}

ui::SpriteRef bin_icon() {
  return ui::make_sprite("bin", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.4f;
    const Color red = ui::tint(Color::rgba8(235, 70, 80), t);
    // The lid's lower edge is at 0.52 r and the bin's top at 0.42 r; the gap between them
    // separates two shapes of one colour.
    p.fill_rounded_rect(Rect::centered({c.x, c.y + r * 0.62f}, {r * 1.3f, r * 0.2f}), r * 0.08f,
                        red);
    p.fill_rounded_rect(Rect::centered({c.x, c.y + r * 0.8f}, {r * 0.46f, r * 0.18f}), r * 0.07f,
                        red);
    p.fill_polygon({{c.x - r * 0.52f, c.y + r * 0.42f},
                    {c.x + r * 0.52f, c.y + r * 0.42f},
                    {c.x + r * 0.4f, c.y - r * 0.85f},
                    {c.x - r * 0.4f, c.y - r * 0.85f}},
                   red);
    // Upright stripes, unlike the leaning ones of `trash_icon`. The outer ones reach 0.25 r from
    // the middle, well within the bin's 0.4 r at its narrow bottom.
    for (float sx : {-0.2f, 0.0f, 0.2f})
      p.fill_rounded_rect(Rect::centered({c.x + sx * r, c.y - r * 0.2f}, {r * 0.1f, r * 0.8f}),
                          r * 0.05f, ui::tint(Color{1, 1, 1, 0.85f}, t));
  });
}

ui::SpriteRef tick_icon() {
  return ui::make_sprite("tick", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.4f;
    // The same idea as `check_icon`, with a thinner stroke and a green of its own in place of
    // white.
    p.polyline({{c.x - r * 0.7f, c.y},
                {c.x - r * 0.2f, c.y - r * 0.5f},
                {c.x + r * 0.75f, c.y + r * 0.6f}},
               r * 0.28f, ui::tint(Color::rgba8(40, 170, 90), t));
  });
}

// A pointing hand in two poses. The fingertip is at the same place in both, so swapping the
// sprites makes the hand press without the tip jumping.
ui::SpriteRef finger_icon(bool pressing) {
  return ui::make_sprite(
      pressing ? "finger pressing" : "finger", [pressing](Painter& p, const Rect& b, Color t) {
        // Positions are fractions of the box's width and height separately, so the hand stretches
        // with the box instead of keeping to its shorter side as most pictures here do.
        const float w = b.w, h = b.h;
        // Pressing, the hand leans in: the palm comes up toward the tip, which stays put.
        const float lift = pressing ? 0.07f * h : 0;
        const Color ink = ui::tint(widgets::kInk, t);
        const Color glove = ui::tint(Color::rgba8(255, 255, 255), t);
        const Color shade = ui::tint(Color::rgba8(214, 224, 246), t);
        const Color cuff = ui::tint(Color::rgba8(80, 150, 255), t);
        const float o = 0.045f * w;  // the ink line
        // Turns fractions of the box into a point, raised by `lift`. Whatever is placed through it
        // moves up when pressing.
        auto at = [&](float fx, float fy) { return Vec2{b.x + fx * w, b.y + fy * h + lift}; };
        struct Blob {
          Rect r;
          float radius;
        };
        // Deliberately not taken through `at`, so `lift` does not move it.
        const float tip_top = b.y + 0.975f * h;
        // The finger spans from the lifted hand to the fixed tip, so it gets shorter when
        // pressing: in a box 100 high its lower end goes from 50 to 57 while the tip stays at
        // 97.5.
        const Blob finger{Rect{b.x + 0.28f * w, at(0, 0.5f).y, 0.22f * w, tip_top - at(0, 0.5f).y},
                          0.11f * w};
        // The palm's top is at 0.6 of the height and the finger starts at 0.5, so they overlap and
        // the finger, painted later, grows out of the palm without a seam.
        const Blob palm{Rect{b.x + 0.2f * w, at(0, 0.1f).y, 0.68f * w, 0.5f * h}, 0.2f * w};
        const Blob wrist{Rect{b.x + 0.26f * w, at(0, 0.0f).y, 0.56f * w, 0.16f * h}, 0.06f * w};
        const Vec2 knuckles[3] = {at(0.6f, 0.6f), at(0.73f, 0.57f), at(0.84f, 0.51f)};
        const float kr = 0.09f * w;
        const Vec2 thumb = at(0.2f, 0.4f);
        const Vec2 thumb_r{0.1f * w, 0.17f * h};
        // Ink under everything, grown by the line.
        auto grown = [o](Rect r) { return Rect{r.x - o, r.y - o, r.w + 2 * o, r.h + 2 * o}; };
        // The ink of every part is painted before any glove, so it merges into one outline around
        // the hand; painting part by part would leave ink lines across the joints.
        for (const Blob& bl : {finger, palm, wrist})
          p.fill_rounded_rect(grown(bl.r), bl.radius + o, ink);
        for (const Vec2 k : knuckles) p.fill_circle(k, kr + o, ink);
        p.fill_ellipse(thumb, {thumb_r.x + o, thumb_r.y + o}, ink, -25);
        // The glove, lit from above, and its cuff.
        p.fill_rounded_rect(wrist.r, wrist.radius, cuff);
        p.fill_rounded_rect(palm.r, palm.radius, eng::Paint::vertical(palm.r, shade, glove));
        for (const Vec2 k : knuckles) p.fill_circle(k, kr, glove);
        p.fill_ellipse(thumb, thumb_r, shade, -25);
        p.fill_rounded_rect(finger.r, finger.radius, eng::Paint::vertical(finger.r, shade, glove));
        // The knuckle creases and the nail.
        for (int i = 0; i < 2; ++i)
          p.line({knuckles[i].x + kr * 0.7f, knuckles[i].y - kr * 0.9f},
                 {knuckles[i].x + kr * 0.6f, knuckles[i].y - kr * 0.2f}, o * 0.6f, shade);
        // The nail hangs from the fixed tip and so stays in place in both poses.
        p.fill_rounded_rect(Rect{finger.r.x + 0.05f * w, tip_top - 0.11f * w, 0.12f * w, 0.08f * w},
                            0.04f * w, shade);
        if (pressing) {
          // Little gold strokes of the press around the tip.
          const Vec2 tip{finger.r.x + finger.r.w * 0.5f, tip_top};
          // Each stroke runs from 0.2 to 0.34 of the width away from a point just below the tip.
          // Both axes use the width, so the strokes keep their angles in a box that is not square.
          for (float a : {110.0f, 150.0f, 30.0f}) {
            const float rad = a * eng::kDeg2Rad;
            const Vec2 d{std::cos(rad), std::sin(rad)};
            p.line({tip.x + d.x * 0.2f * w, tip.y - 0.05f * h + d.y * 0.2f * w},
                   {tip.x + d.x * 0.34f * w, tip.y - 0.05f * h + d.y * 0.34f * w}, o * 1.2f,
                   ui::tint(kGold, t));
          }
        }
      });
}

}  // namespace game::widgets
