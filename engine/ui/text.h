// Interface texts: UTF-8 strings in the game's bold face, "\n" breaks lines.
#pragma once

#include <string>

#include "engine/ui/canvas.h"

namespace eng::ui {

class Text : public Behaviour<Text>, public Graphic {
 public:
  std::string text;
  float font_size = 60;  ///< em height, local units (canvas units at scale 1)
  Color color{1, 1, 1, 1};
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  /// Breaks lines at spaces to fit the rect's width.
  bool wrap = false;
  /// A copy drawn behind, offset by shadow_offset local units, when its alpha is above 0.
  Color shadow_color{0, 0, 0, 0};
  Vec2 shadow_offset{4, -4};
  /// A ring around the glyphs, outline_width local units thick, drawn when its alpha is
  /// above 0 (between the shadow and the text): the text reads on any background.
  Color outline_color{0, 0, 0, 0};
  float outline_width = 0;
  /// Draws at a smaller size when the laid-out text would overflow the rect's width or
  /// height (never larger than font_size), so a longer translation stays in its box.
  bool shrink_to_fit = false;
  /// Labels let presses through to what is under them unless switched on.
  bool raycast_target = false;

  void draw_graphic(Painter& p, const Rect& box, float alpha) override;
  bool is_raycast_target() const override { return raycast_target; }

  /// Size of the laid-out text at its last draw and the font size it was drawn at, local
  /// units (zero before the first draw); for tests and tools.
  Vec2 drawn_size() const { return drawn_size_; }
  float drawn_font_size() const { return drawn_font_; }

 private:
  Vec2 drawn_size_;
  float drawn_font_ = 0;
};

}  // namespace eng::ui
