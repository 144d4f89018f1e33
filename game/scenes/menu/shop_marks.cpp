#include "game/scenes/menu/shop_marks.h"

#include <algorithm>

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
    p.fill_circle({c.x, c.y - r * 0.05f}, r, ui::tint(Color::rgba8(30, 130, 70), t));
    p.fill_circle(c, r * 0.92f,
                  eng::Paint::vertical(b, ui::tint(Color::rgba8(60, 185, 100), t),
                                       ui::tint(Color::rgba8(120, 225, 140), t)));
    p.polyline({{c.x - r * 0.45f, c.y + r * 0.02f},
                {c.x - r * 0.12f, c.y - r * 0.32f},
                {c.x + r * 0.48f, c.y + r * 0.36f}},
               r * 0.2f, ui::tint(Color{1, 1, 1, 1}, t));
  });
}

ui::SpriteRef lock_icon() {
  return ui::make_sprite("lock", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The shackle, then the body over its feet.
    p.fill_arc({c.x, c.y + r * 0.18f}, r * 0.4f, r * 0.16f, 0, 180,
               ui::tint(Color::rgba8(225, 225, 235), t), eng::LineCap::Butt);
    for (float sx : {-1.0f, 1.0f})
      p.fill_rect(Rect{c.x + sx * r * 0.4f - r * 0.08f, c.y - r * 0.05f, r * 0.16f, r * 0.25f},
                  ui::tint(Color::rgba8(225, 225, 235), t));
    const Rect body = Rect::centered({c.x, c.y - r * 0.36f}, {r * 1.3f, r * 1.0f});
    p.fill_rounded_rect(Rect{body.x, body.y - r * 0.06f, body.w, body.h}, r * 0.2f,
                        ui::tint(Color::rgba8(170, 110, 10), t));
    p.fill_rounded_rect(body, r * 0.2f,
                        eng::Paint::vertical(body, ui::tint(Color::rgba8(255, 178, 30), t),
                                             ui::tint(Color::rgba8(255, 226, 110), t)));
    p.fill_circle({c.x, c.y - r * 0.3f}, r * 0.13f, ui::tint(Color::rgba8(120, 70, 10), t));
    p.fill_rect(Rect{c.x - r * 0.05f, c.y - r * 0.62f, r * 0.1f, r * 0.3f},
                ui::tint(Color::rgba8(120, 70, 10), t));
  });
}

ui::SpriteRef gift_icon() {
  return ui::make_sprite("gift", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Color red_dark = ui::tint(Color::rgba8(170, 30, 60), t);
    const Color gold = ui::tint(Color::rgba8(255, 206, 60), t);
    const Color gold_dark = ui::tint(Color::rgba8(205, 140, 20), t);
    // The bow: two loops and a knot over the lid.
    for (float sx : {-1.0f, 1.0f})
      p.fill_ellipse({c.x + sx * r * 0.28f, c.y + r * 0.5f}, {r * 0.3f, r * 0.2f}, gold_dark,
                     sx * 30);
    for (float sx : {-1.0f, 1.0f})
      p.fill_ellipse({c.x + sx * r * 0.28f, c.y + r * 0.53f}, {r * 0.24f, r * 0.14f}, gold,
                     sx * 30);
    // The box, then the lid a little wider.
    const Rect box = Rect::centered({c.x, c.y - r * 0.3f}, {r * 1.4f, r * 1.0f});
    p.fill_rounded_rect(Rect{box.x, box.y - r * 0.06f, box.w, box.h}, r * 0.1f, red_dark);
    p.fill_rounded_rect(box, r * 0.1f,
                        eng::Paint::vertical(box, ui::tint(Color::rgba8(220, 50, 80), t),
                                             ui::tint(Color::rgba8(255, 100, 120), t)));
    const Rect lid = Rect::centered({c.x, c.y + r * 0.27f}, {r * 1.62f, r * 0.36f});
    p.fill_rounded_rect(Rect{lid.x, lid.y - r * 0.05f, lid.w, lid.h}, r * 0.08f, red_dark);
    p.fill_rounded_rect(lid, r * 0.08f,
                        eng::Paint::vertical(lid, ui::tint(Color::rgba8(235, 70, 95), t),
                                             ui::tint(Color::rgba8(255, 130, 140), t)));
    // The ribbon down the middle, and the knot.
    p.fill_rect(Rect{c.x - r * 0.13f, box.y, r * 0.26f, lid.top() - box.y}, gold);
    p.fill_circle({c.x, c.y + r * 0.47f}, r * 0.13f, gold_dark);
  });
}

}  // namespace game::widgets
