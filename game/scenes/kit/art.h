// The house style of the world art: bright fills with a soft top light, one dark ink line
// around each silhouette, glossy highlights. Every model is built from shape parts here.
//
// Sections: palette | Sketch | models
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"

namespace game::art {

using eng::Color;
using eng::ShapePart;
using eng::Vec2;

// ---------------------------------------------------------------------------------------
// Palette

/// A colour from 0–255 channels.
Color rgb(int r, int g, int b, int a = 255);
/// Toward black by `k` (0 = unchanged, 1 = black).
Color darker(Color c, float k = 0.35f);
/// Toward white by `k` (0 = unchanged, 1 = white).
Color lighter(Color c, float k = 0.35f);

/// Ink line width around silhouettes, world units (about 3 px on a phone held upright).
inline constexpr float kInkWidth = 0.06f;

// ---------------------------------------------------------------------------------------
// Sketch: collects the parts of one model. Silhouette parts are outlined together as one
// shape (their ink is drawn under all of them), details go on top without it.

class Sketch {
 public:
  Sketch(eng::ShapeRenderer& r, Color ink, float ink_width = kInkWidth)
      : r_(r), ink_(ink), w_(ink_width) {}
  Sketch(const Sketch&) = delete;
  Sketch& operator=(const Sketch&) = delete;
  ~Sketch();

  /// Drawn first, under the ink (glows, shadows).
  ShapePart& under(ShapePart p);
  /// A silhouette part, outlined in ink together with the other body parts.
  ShapePart& body(ShapePart p);
  /// Drawn over the bodies without ink (eyes, shines, stripes).
  ShapePart& detail(ShapePart p);
  /// Ends this silhouette: later body() parts start a new, separately outlined layer
  /// drawn over what came before.
  void layer();
  /// The ink of the silhouettes flushed from now on.
  void set_ink(Color ink) { ink_ = ink; }

 private:
  void flush();
  eng::ShapeRenderer& r_;
  Color ink_;
  float w_;
  std::vector<ShapePart> unders_, bodies_, details_;
};

// Part makers (local units of the model, degrees).
/// A disc `diameter` across centred at `at`.
ShapePart circle(float diameter, Color c, Vec2 at = {});
/// An ellipse of `size` (both diameters), turned by `rotation`.
ShapePart ellipse(Vec2 size, Color c, Vec2 at = {}, float rotation = 0);
/// A box of `size` with corners rounded by `radius`, turned by `rotation`.
ShapePart box(Vec2 size, float radius, Color c, Vec2 at = {}, float rotation = 0);
/// A filled polygon through `pts`, moved by `at`.
ShapePart poly(std::vector<Vec2> pts, Color c, Vec2 at = {});
/// A line `thickness` wide through `pts` (a loop when `closed`).
ShapePart stroke(std::vector<Vec2> pts, float thickness, Color c, bool closed = false);
/// A ring `diameter` across (to the middle of its line), `thickness` wide.
ShapePart ring(float diameter, float thickness, Color c, Vec2 at = {});
/// Part of a ring from `from` to `to` degrees (counter-clockwise from +x).
ShapePart arc(float diameter, float thickness, float from, float to, Color c, Vec2 at = {});
/// Soft top light: `c` darkened at the bottom, lightened at the top.
ShapePart& lit(ShapePart& p, float strength = 0.3f);
/// Points of an ellipse outline from `from` to `to` degrees.
std::vector<Vec2> ellipse_points(Vec2 centre, Vec2 radii, float from, float to, int n);
/// The shine every round thing gets: a soft white oval and a spark at its upper left.
void shine(Sketch& s, Vec2 centre, float radius, float alpha = 0.6f);

// ---------------------------------------------------------------------------------------
// Models (each fills the renderer of an object whose origin is the model's centre)

/// Number of balloon kinds, in the order of the balloon collection.
inline constexpr int kBalloonKinds = 22;
/// Object names of the balloon kinds, in collection order.
extern const char* const kBalloonNames[kBalloonKinds];
/// Balloon model `kind`, body centred on the origin, about 1.8 units across.
void draw_balloon(eng::ShapeRenderer& r, int kind);

/// Number of tool kinds, in the order of the tools shop.
inline constexpr int kToolKinds = 5;
/// Object names of the tool kinds, in shop order.
extern const char* const kToolNames[kToolKinds];
/// Side view of tool `kind`, nozzle toward +x, centred on its grip point. Bladed tools get
/// their blades and guard drawn into the two extra renderers (null for the others).
void draw_tool(eng::ShapeRenderer& r, int kind);
/// Whether tool `kind` has a spinning part.
bool tool_has_blades(int kind);
/// The spinning blades of a bladed tool, in the blade disc's plane.
void draw_blades(eng::ShapeRenderer& r, int kind);
/// The guard ring around the blades (does not spin).
void draw_blade_guard(eng::ShapeRenderer& r, int kind);

/// The bright core of fireball `kind`: 0 the listed row fireball, 1 and 2 the extras.
void draw_fireball_core(eng::ShapeRenderer& r, int kind);
/// The halo around a fireball's core.
void draw_fireball_glow(eng::ShapeRenderer& r, int kind);
/// The flame tongues licking up from a fireball.
void draw_fireball_flames(eng::ShapeRenderer& r, int kind);

/// Side wall segment of height `h`, centred; `left` for the left wall. Parts take the
/// renderer's shared material so the location can recolour every segment at once.
void draw_wall_segment(eng::ShapeRenderer& r, float h, bool left);
/// Thickness of a side-wall segment; its centre line is the column's edge.
inline constexpr float kWallWidth = 1.8f;
/// A level wall box of `size` with rounded corners of `corner`. Parts take the renderer's
/// shared material, the level's wall colour.
void draw_wall_box(eng::ShapeRenderer& r, Vec2 size, float corner);
/// A level wall through the corners of a convex polygon, in the shared material.
void draw_wall_polygon(eng::ShapeRenderer& r, const std::vector<Vec2>& points);
/// A black bar `length` long and 0.8 thick along x.
void draw_black_wall(eng::ShapeRenderer& r, float length);
/// A saw blade 2 across, its teeth reaching out to 2.6. `paintable`: the blade's disc takes
/// the renderer's material colour, every other part keeps its own.
void draw_saw(eng::ShapeRenderer& r, bool paintable = false);
/// A needle gun, its muzzle toward -x. `paintable`: its body and fin take the renderer's
/// material colour, the barrel and the lamp keep their own.
void draw_needle_gun(eng::ShapeRenderer& r, bool paintable = false);
/// A coin seen face on, about 1 across.
void draw_coin(eng::ShapeRenderer& r);
/// Thunder cloud variant 0 … 5.
void draw_thunder_cloud(eng::ShapeRenderer& r, int variant);
/// Bird pieces: 0 body, 1 head, 2 near wing, 3 far wing, 4 tail; side view facing +x.
void draw_bird_piece(eng::ShapeRenderer& r, int piece);

// Levels mode.
/// A gold star about 1.6 across with a soft glow.
void draw_star(eng::ShapeRenderer& r);
/// A checkpoint's pole, 2.6 tall on a small base, centred, over a dashed line `width`
/// across at its foot.
void draw_checkpoint_pole(eng::ShapeRenderer& r, float width);
/// A checkpoint's flag, flying toward +x from its pivot at the pole's top.
void draw_checkpoint_flag(eng::ShapeRenderer& r);
/// The girl at the finish, arms up, about 2.6 tall, with a warm glow behind her.
void draw_girl(eng::ShapeRenderer& r);
/// The goal zone of `size` around the girl: a faint warm glow with a soft rim.
void draw_goal_zone(eng::ShapeRenderer& r, Vec2 size);
/// A wind trap's column of `size`, chevrons along its up axis.
void draw_wind_trap(eng::ShapeRenderer& r, Vec2 size);
/// Cloud streaks about 4.6 across, white at `alpha`.
void draw_cloud(eng::ShapeRenderer& r, float alpha);
/// A weathervane's pole, 1.1 tall above its foot at the origin, with a ball on top.
void draw_vane_pole(eng::ShapeRenderer& r);
/// A painted arrow pointing toward +x, about 1.7 long.
void draw_sign_arrow(eng::ShapeRenderer& r);

}  // namespace game::art
