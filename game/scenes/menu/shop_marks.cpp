/*
 * Paints a seal from shapes sized to the box it is drawn in, and assembles a button from the
 * shared gradient button, an icon and a shifted label.
 */
#include "game/scenes/menu/shop_marks.h"

#include <algorithm>

#include "game/scenes/kit/widgets.h"

namespace game::widgets {

using eng::Color;
using eng::Painter;
using eng::Rect;
using eng::Vec2;
namespace ui = eng::ui;

ui::SpriteRef chosen_icon() {
  return ui::make_sprite("chosen", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // Larger than the green disc and 0.05 r lower, so its rim shows 0.13 r thick below (1.05 -
    // 0.92) but only 0.03 r above.
    p.fill_circle({c.x, c.y - r * 0.05f}, r, ui::tint(Color::rgba8(30, 130, 70), t));
    p.fill_circle(c, r * 0.92f,
                  eng::Paint::vertical(b, ui::tint(Color::rgba8(60, 185, 100), t),
                                       ui::tint(Color::rgba8(120, 225, 140), t)));
    // Y grows upwards here, so the middle point is the tick's low corner.
    p.polyline({{c.x - r * 0.45f, c.y + r * 0.02f},
                {c.x - r * 0.12f, c.y - r * 0.32f},
                {c.x + r * 0.48f, c.y + r * 0.36f}},
               r * 0.2f, ui::tint(Color{1, 1, 1, 1}, t));
  });
}

ui::Button* watch_button(eng::Object* parent, const std::string& name, float y,
                         std::function<void()> on_click) {
  ui::Button* b = gradient_button(parent, name, "", at({0.5f, 0}, {0, y}, {560, 140}),
                                  Color::rgba8(140, 90, 220), std::move(on_click));
  deco(b->object(), "Video", at({0, 0.5f}, {80, 0}, {100, 80}), {1, 1, 1, 1})->sprite =
      video_icon();
  // Moves the label right of centre to make room for the icon; a button without a label is still
  // returned.
  if (ui::Text* t = label_of(b)) t->object()->set_local_position({45, 0, 0});
  return b;
}

}  // namespace game::widgets
