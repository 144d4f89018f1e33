// World drawing: shape renderers made of shape parts, coloured directly or by shared
// materials, drawn through the main camera.
//
// A part lies in its object's local x-y plane (z = 0) and follows the object's world
// position, rotation and scale. Sizes, offsets, thicknesses and outline widths are local
// units (world units before the object's scale). Angles are degrees, counter-clockwise.
// Renderers are drawn back to front by their distance along the camera's forward axis,
// then by `order` (higher on top), then in the order they were switched on.
//
// A renderer whose look (parts, colours, tint, scale and rotation on screen) is the same as
// in the previous frame is drawn from a prepared image made once for that look, wherever
// it moves; one that changes every frame is drawn directly. Nothing needs to be flagged:
// the look is compared every frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/fresh_on_copy.h"
#include "engine/core/object.h"
#include "engine/render/painter.h"

namespace eng {

/// A colour shared by every part that uses it: changing it recolours them all at once.
struct Material {
  Color color{1, 1, 1, 1};
  Material() = default;
  explicit Material(Color c) : color(c) {}
  static std::shared_ptr<Material> make(Color c) { return std::make_shared<Material>(c); }
};

enum class ShapeKind {
  Circle,      ///< diameter size.x
  Ellipse,     ///< width size.x, height size.y
  Polygon,     ///< convex, `points`
  RoundedBox,  ///< width size.x, height size.y, corner_radius
  Line,        ///< polyline through `points`, `thickness` wide (closed if `closed`)
  Ring,        ///< centre-line diameter size.x, band `thickness`
  Arc,         ///< part of a ring from start_angle to end_angle
  Pie,         ///< filled slice, diameter size.x, from start_angle to end_angle
};

/// How a part's fill colour relates to its material (the part's own, else the renderer's).
enum class MaterialUse {
  Replace,   ///< fill colour = material colour (the default)
  Multiply,  ///< fill colour = part colour × material colour, both ends of a gradient (keeps
             ///< shading parts apart)
  Ignore,    ///< the material does not touch this part
};

struct ShapePart {
  ShapeKind kind = ShapeKind::Circle;
  Vec2 offset;         ///< centre in the object's local plane
  float rotation = 0;  ///< degrees about the local z axis
  Vec2 size{1, 1};
  float corner_radius = 0.1f;
  float thickness = 0.1f;
  float start_angle = 0, end_angle = 360;
  std::vector<Vec2> points;  ///< Polygon and Line, relative to offset, before rotation
  bool closed = false;
  LineCap cap = LineCap::Round;

  Color color{1, 1, 1, 1};
  /// Two-colour gradient: `color` at one side, `color2` at the other, running across the
  /// part along `gradient_angle` (90: from bottom to top in the part's own frame).
  bool gradient = false;
  Color color2{1, 1, 1, 1};
  float gradient_angle = 90;
  /// Without an explicit gradient: shade toward the far side of the gradient direction,
  /// > 0 lighter (toward white), < 0 darker, so material-coloured parts keep some relief.
  float shade = 0;

  std::shared_ptr<Material> material;  ///< overrides the renderer's material when set
  MaterialUse material_use = MaterialUse::Replace;

  Color outline_color{0, 0, 0, 1};
  float outline_width = 0;  ///< 0: no outline
  bool visible = true;
};

class ShapeRenderer final : public Behaviour<ShapeRenderer> {
 public:
  std::vector<ShapePart> parts;
  /// Among renderers at equal depth, higher orders are drawn later (on top).
  int order = 0;
  /// Multiplies every part's colours (alpha fades, flashes).
  Color tint{1, 1, 1, 1};
  /// Shared material for parts without one of their own.
  std::shared_ptr<Material> material;
  /// Drawing pass: 0 is the world the main camera draws; any other layer is drawn only where
  /// an interface ui::WorldView names it (models shown inside a menu panel).
  int layer = 0;

  ~ShapeRenderer() override;

  // -- building (each returns the new part for further settings) -------------------------
  ShapePart& add(ShapePart p);
  ShapePart& circle(float diameter, Color c, Vec2 offset = {});
  ShapePart& ellipse(Vec2 size, Color c, Vec2 offset = {}, float rotation = 0);
  ShapePart& box(Vec2 size, float corner_radius, Color c, Vec2 offset = {}, float rotation = 0);
  ShapePart& polygon(std::vector<Vec2> points, Color c, Vec2 offset = {});
  ShapePart& line(std::vector<Vec2> points, float thickness, Color c, bool closed = false);
  ShapePart& ring(float diameter, float thickness, Color c, Vec2 offset = {});
  ShapePart& arc(float diameter, float thickness, float start_angle, float end_angle, Color c,
                 Vec2 offset = {});
  ShapePart& pie(float diameter, float start_angle, float end_angle, Color c, Vec2 offset = {});

  /// This renderer's own material: copies the shared one first if others use it too, so
  /// that changing it recolours this renderer alone.
  Material& own_material();
  /// Fill colour of the first part as drawn (material applied, tint not).
  Color color() const;
  /// Sets the material colour if there is one, else the colour of every part.
  void set_color(Color c);

  /// Largest distance of any drawn point from the object's origin, local units.
  float local_radius() const;

  /// Every renderer currently switched on, in the order they were switched on.
  static const std::vector<ShapeRenderer*>& all();
  uint64_t enable_serial() const { return serial_; }

  void on_enable() override;
  void on_disable() override;

  /// Whether what this renderer draws held still (drawing keeps it as a prepared image).
  detail::PrepareState& prepare_state() const { return prepared_; }

 private:
  mutable detail::PrepareState prepared_;
  FreshOnCopy<RunFlag> registered_;  // in the list of live ones
  uint64_t serial_ = 0;
};

/// Base colour of a part after its material (shared by drawing and color()).
Color part_fill_color(const ShapePart& p, const Material* renderer_material);
/// The far colour of a part's gradient after its material (a multiplying material takes
/// both ends; the others leave color2 as it is).
Color part_gradient_color(const ShapePart& p, const Material* renderer_material);

class Camera;
class Painter;

/// Draws every switched-on shape renderer of `layer` through `cam`, back to front, onto
/// `painter` (which must cover the whole screen with an identity transform).
void draw_world(Painter& painter, const Camera& cam, int layer = 0);

/// The renderers draw_world draws, in its order (back to front).
void world_items(const Camera& cam, std::vector<const ShapeRenderer*>& out, int layer = 0);
/// Exactly how `r` is drawn through `cam` now (its parts and colours and its whole
/// projection): drawn over the same pixels, equal keys leave the same pixels.
uint64_t drawing_key(const Camera& cam, const ShapeRenderer& r);

/// Draws one renderer through `cam` (used by draw_world; exposed for tools and tests).
void draw_shape_renderer(Painter& painter, const Camera& cam, const ShapeRenderer& r);

/// Draws `parts` flat into the painter's current space (an interface picture of a world
/// model): the model's origin at `center`, `scale` painter units per local unit, `material`
/// for parts without their own. Not prepared as an image: the caller's picture may be.
void draw_parts(Painter& painter, const std::vector<ShapePart>& parts, const Material* material,
                Vec2 center, float scale, Color tint = Color{1, 1, 1, 1});

}  // namespace eng
