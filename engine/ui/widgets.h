// Builders for interface trees in scene code: each makes a named object under `parent`
// with its UIRect placed by a Place and the widget's components, and returns the widget.
//
//   auto* canvas = ui::make_canvas("Canvas");
//   auto* score = ui::make_text(canvas->object(), "Score", "0",
//                               {.pos = {0, -160}, .size = {800, 140}, .anchor = {0.5f, 1}}, 110);
//   ui::make_button(canvas->object(), "Pause", "II", {.pos = {-110, -110}, .size = {150, 150},
//                   .anchor = {1, 1}}, Color::rgba8(255, 190, 40), [] { ... });
#pragma once

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace eng::ui {

/// Where a widget sits in its parent (canvas units).
struct Place {
  Vec2 pos;                 ///< anchored position of the pivot
  Vec2 size{200, 100};      ///< size (added to the anchors' spread when stretched)
  Vec2 anchor{0.5f, 0.5f};  ///< single anchor point, fraction of the parent
  Vec2 pivot{0.5f, 0.5f};
  bool stretch = false;  ///< anchors span the parent; size then means size_delta
  /// Whole parent, inset by `inset` canvas units on every side.
  static Place fill(float inset = 0) {
    Place p;
    p.stretch = true;
    p.size = {-2 * inset, -2 * inset};
    return p;
  }
};

/// Root canvas object (switched on, top level).
Canvas* make_canvas(std::string name, int sort_order = 0);
/// Object with a UIRect only (a group, or a panel to switch on and off).
UIRect* make_rect(Object* parent, std::string name, const Place& at);
/// Applies `at` to an existing rect.
void apply_place(UIRect* r, const Place& at);

Image* make_image(Object* parent, std::string name, const Place& at, Color color,
                  ImageShape shape = ImageShape::Rect);
/// A full-parent panel with a background colour (a transparent colour still takes presses).
Image* make_panel(Object* parent, std::string name, Color color, float inset = 0);
/// A transparent full-parent area that takes presses (touch steering areas).
Image* make_touch_area(Object* parent, std::string name);

Text* make_text(Object* parent, std::string name, std::string text, const Place& at,
                float font_size, Color color = {1, 1, 1, 1}, HAlign halign = HAlign::Center);

/// Rounded button with a centred label child named "Text" (child 0).
Button* make_button(Object* parent, std::string name, std::string label, const Place& at,
                    Color color, std::function<void()> on_click = {}, float font_size = 64);

/// Horizontal slider with children 0 "Background", 1 "Fill Area" (holding "Fill") and
/// 2 "Handle Slide Area" (holding "Handle"); the next child added is child 3.
Slider* make_slider(Object* parent, std::string name, const Place& at, float min_value,
                    float max_value, float value, Color fill = Color::rgba8(255, 196, 0),
                    Color track = Color::rgba8(0, 0, 0, 90), Color handle = {1, 1, 1, 1});

/// Scroll view whose rect clips its content; child 0 is "Content" of `content_size`,
/// anchored at the view's left (horizontal) or top (vertical) edge.
ScrollView* make_scroll_view(Object* parent, std::string name, const Place& at, Vec2 content_size,
                             bool horizontal, Color background = {0, 0, 0, 0});

}  // namespace eng::ui
