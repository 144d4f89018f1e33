// World models shown inside the interface: a shop shelf of 3D balloons, a tool on a turntable.
//
// A WorldView is an interface graphic that, where it stands in the interface's drawing order,
// draws the shape renderers of one layer (ShapeRenderer::layer, never 0) through a camera.
// So a panel drawn later covers the models, and a scroll view's clip cuts them off at its
// edges, exactly as for the widgets around them. The models stay world objects: colliders,
// rays and the camera's conversions work on them as on any other.
//
// A WorldFollow keeps a world object over an interface rectangle: at its centre, `depth` in
// front of the camera, with one local unit spanning one canvas unit of the rectangle (its
// scale included, so a list that enlarges an item enlarges the model on it).
//
//   auto* view = shelf->add<ui::WorldView>();
//   view->layer = kShelfLayer;
//   view->root = shelf_world;                  // switched on exactly while the view is
//   auto* f = model_group->add<ui::WorldFollow>();
//   f->anchor = slot_rect;
#pragma once

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace eng {
class Camera;
}

namespace eng::ui {

class WorldView : public Behaviour<WorldView>, public Graphic {
 public:
  /// Renderer layer drawn here (the main pass draws layer 0 only).
  int layer = 1;
  /// Camera the models are seen through; none = the main camera.
  Ref<Camera> camera;
  /// World object switched on while this view is on and off while it is not, so models,
  /// their colliders and their components live only while they can be seen.
  ObjectRef root;
  /// Also clip the models to this view's own rect (the clip of enclosing scroll views
  /// applies either way).
  bool clip_to_rect = true;
  /// Takes part in hit-testing, so presses on the models reach the scroll view around it.
  bool raycast_target = true;

  /// The camera in use (camera, else the main one), or null.
  Camera* view_camera() const;

  void on_enable() override;
  void on_disable() override;
  void draw_graphic(Painter& p, const Rect& box, float alpha) override;
  bool is_raycast_target() const override { return raycast_target; }
};

class WorldFollow : public Behaviour<WorldFollow> {
 public:
  /// Rectangle followed: its screen centre, its scale on screen.
  Ref<UIRect> anchor;
  /// Camera the object is placed for; none = the main camera.
  Ref<Camera> camera;
  /// World units in front of the camera, along its forward axis.
  float depth = 10;

  /// Moves this object over the anchor now (also done every late update).
  void place();

  void start() override { place(); }
  void late_update(float) override { place(); }
};

/// Places every switched-on WorldFollow under `root` (before drawing, so that models sit on
/// their slots in the very frame their list moved).
void place_followers(Object* root);

}  // namespace eng::ui
