// The canvas: root of an interface tree, scaled from its reference size to the screen;
// the interface pass (layout, hit-testing, drawing) over every canvas.
//
// Scaling rule (ScaleMode::Fit, the default): scale = min(screen w ÷ 1080, screen h ÷ 1920).
// The canvas rect is the screen divided by that scale, so it is exactly 1080 wide on a
// screen taller than 9:16 (phones: the extra height goes to the anchors), exactly 1920
// tall on a wider one, and never smaller than the reference in either direction.
// MatchWidthOrHeight blends the two ratios geometrically: scale = (w÷1080)^(1−m) ×
// (h÷1920)^m, m = `match`.
//
// Order: canvases by sort_order (higher on top), then in order of switching on; inside a
// canvas, hierarchy order: a parent under its children, later siblings on top. Hit-testing
// walks the same order from the top.
//
// Sections: Graphic | PointerRole | Canvas | pass functions
#pragma once

#include <vector>

#include "engine/core/fresh_on_copy.h"
#include "engine/core/object.h"
#include "engine/render/painter.h"
#include "engine/ui/rect.h"

namespace eng::ui {

// ---------------------------------------------------------------------------------------
/// Something drawn by the interface pass (images, texts). Not a component by itself: the
/// widget components carry it as a second base.
class Graphic {
 public:
  virtual ~Graphic() = default;
  /// Draws into `box` (local units of the object, painter already transformed) with the
  /// alpha inherited from the object and its parents.
  virtual void draw_graphic(Painter& p, const Rect& box, float alpha) = 0;
  /// Takes part in hit-testing: the topmost such graphic under a point receives the press.
  virtual bool is_raycast_target() const = 0;
};

/// Lets a pointer-handling widget take only some kinds of events, so that e.g. a drag that
/// starts on a button goes to the scroll view around it. Components without it take all.
class PointerRole {
 public:
  virtual ~PointerRole() = default;
  virtual bool takes_press() const { return true; }  ///< down, up, click
  virtual bool takes_drag() const { return true; }   ///< begin drag, drag, end drag
};

// ---------------------------------------------------------------------------------------
enum class ScaleMode { Fit, MatchWidthOrHeight, ConstantPixelSize };

/// Canvas scale for a screen of `screen` pixels and a reference size (see the rule above).
float canvas_scale(Vec2 screen, Vec2 reference, ScaleMode mode, float match);

/// Root of an interface tree. Its object is placed at the screen's centre with the scale of
/// the rule above; its UIRect covers the screen.
class Canvas : public Behaviour<Canvas> {
 public:
  Vec2 reference_size{1080, 1920};
  ScaleMode scale_mode = ScaleMode::Fit;
  float match = 0;     ///< 0 = width, 1 = height (MatchWidthOrHeight only)
  int sort_order = 0;  ///< higher draws on top and is hit first

  ~Canvas() override;

  float scale_factor() const { return run_.scale; }
  /// Applies the current screen size to the root's transform and rect.
  void refresh();

  void awake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  // Run-time state: a copy takes the settings above and is laid out afresh.
  struct Run {
    float scale = 1;
  };
  FreshOnCopy<Run> run_;
};

// ---------------------------------------------------------------------------------------
/// Switched-on canvases, bottom first. The list is rebuilt by the next call.
const std::vector<Canvas*>& canvases();
/// Layout pass: refreshes canvases and keeps anchored positions after size changes.
void layout_all();
/// Topmost switched-on object under the screen point whose graphic is a raycast target
/// (over all canvases), or nullptr.
Object* raycast(Vec2 screen);
/// Same, inside one object's tree only.
Object* raycast_in(Object* root, Vec2 screen);
/// Draws every canvas (the presentation's overlay calls this after the world).
void draw_all(Painter& p);
/// Overlay order of the interface pass (other overlays may go under or over it).
constexpr int kInterfaceOverlayOrder = 100;
/// Registers the interface pass with the presentation once (safe to call repeatedly).
void ensure_overlay();

}  // namespace eng::ui
