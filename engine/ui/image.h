// Interface images: a coloured shape or a drawn sprite, optionally only partly filled.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/canvas.h"

namespace eng::ui {

/// A drawn picture that can be tinted: paints itself into `box` with the painter, its
/// colours multiplied by `tint` (alpha included). A still picture (the usual case) looks the
/// same for the same box and tint, so images keep it as a prepared image; one that moves by
/// itself (it reads a clock) must say so.
struct Sprite {
  std::string name;
  std::function<void(Painter& p, const Rect& box, Color tint)> draw;
  bool animated = false;
};
using SpriteRef = std::shared_ptr<const Sprite>;

SpriteRef make_sprite(std::string name, std::function<void(Painter&, const Rect&, Color)> draw);
/// From an untinted picture: the tint's alpha fades it, its colour is ignored.
SpriteRef make_sprite(std::string name, Picture picture);
/// A sprite whose picture changes by itself from frame to frame (never kept as an image).
SpriteRef make_animated_sprite(std::string name,
                               std::function<void(Painter&, const Rect&, Color)> draw);
/// Multiplies two colours channel by channel (tinting).
inline Color tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

enum class ImageShape { Rect, RoundedRect, Circle };
enum class FillMethod { None, Horizontal, Vertical, Radial };
/// Where the filled part starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial
/// any (the angle the sweep starts from).
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Behaviour<Image>, public Graphic {
 public:
  Color color{1, 1, 1, 1};
  ImageShape shape = ImageShape::Rect;
  float corner_radius = 24;  ///< RoundedRect, local units
  /// Drawn instead of the shape when set, tinted by `color`.
  SpriteRef sprite;
  Color outline_color{0, 0, 0, 0};
  float outline_width = 0;  ///< local units; 0 = none
  /// Vertical two-colour blend: `color` at the bottom, this at the top, when gradient is on.
  bool gradient = false;
  Color gradient_top{1, 1, 1, 1};

  FillMethod fill_method = FillMethod::None;
  float fill_amount = 1;  ///< 0..1
  FillOrigin fill_origin = FillOrigin::Left;
  bool fill_clockwise = true;  ///< Radial only

  bool raycast_target = true;
  /// Multiplied into `color` while a button presses it (set by Button).
  Color state_tint{1, 1, 1, 1};

  void set_fill_amount(float f) { fill_amount = clampf(f, 0, 1); }

  void draw_graphic(Painter& p, const Rect& box, float alpha) override;
  bool is_raycast_target() const override { return raycast_target; }

 private:
  // What every part of one drawing shares: the tinted colour, its paint, the corner.
  struct Look {
    Color color;
    Paint paint;
    float radius;
  };
  void draw_look(Painter& p, const Rect& box, float alpha);
  void draw_whole(Painter& p, const Rect& b, const Look& look) const;
  void draw_part(Painter& p, const Rect& box, const Look& look, float amount) const;   // linear
  void draw_sweep(Painter& p, const Rect& box, const Look& look, float amount) const;  // radial
  void draw_outline(Painter& p, const Rect& box, float radius, float alpha) const;
  detail::PrepareState prepared_;
};

/// The polygon (centre first) of the part of `box` swept from `start_deg` by `sweep_deg`
/// (counter-clockwise when positive), for radial fills of boxes.
void radial_box_polygon(const Rect& box, float start_deg, float sweep_deg, std::vector<Vec2>& out);

}  // namespace eng::ui
