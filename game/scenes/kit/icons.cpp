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

ui::SpriteRef coin_icon() {
  return ui::make_sprite("coin", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    p.fill_circle(c, r, ui::tint(Color::rgba8(196, 130, 10), t));
    p.fill_circle(c, r * 0.86f,
                  eng::Paint::vertical(b, ui::tint(Color::rgba8(255, 184, 30), t),
                                       ui::tint(Color::rgba8(255, 230, 110), t)));
    p.fill_polygon({{c.x, c.y + r * 0.5f},
                    {c.x + r * 0.36f, c.y + r * 0.08f},
                    {c.x, c.y - r * 0.46f},
                    {c.x - r * 0.36f, c.y + r * 0.08f}},
                   ui::tint(Color::rgba8(120, 230, 255), t));
  });
}

ui::SpriteRef restart_icon() {
  return ui::make_sprite("restart", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.36f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    p.fill_arc(c, r, r * 0.34f, 60, 350, w, eng::LineCap::Round);
    // Arrow head at the arc's start, pointing along the turn.
    const float a = 60 * eng::kDeg2Rad;
    const Vec2 tip{c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    p.fill_polygon({{tip.x - r * 0.55f, tip.y + r * 0.08f},
                    {tip.x + r * 0.25f, tip.y + r * 0.5f},
                    {tip.x + r * 0.22f, tip.y - r * 0.42f}},
                   w);
  });
}

ui::SpriteRef home_icon() {
  return ui::make_sprite("home", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.42f;
    const Color w = ui::tint(Color{1, 1, 1, 1}, t);
    p.fill_polygon({{c.x - r, c.y + r * 0.05f}, {c.x, c.y + r * 0.9f}, {c.x + r, c.y + r * 0.05f}},
                   w);
    p.fill_rounded_rect(Rect{c.x - r * 0.68f, c.y - r * 0.8f, r * 1.36f, r * 1.0f}, r * 0.12f, w);
    p.fill_rounded_rect(Rect{c.x - r * 0.2f, c.y - r * 0.8f, r * 0.4f, r * 0.58f}, r * 0.1f,
                        ui::tint(Color::rgba8(60, 120, 230), t));
  });
}

ui::SpriteRef video_icon() {
  return ui::make_sprite("video", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    p.fill_rounded_rect(Rect::centered(c, {r * 1.9f, r * 1.4f}), r * 0.3f,
                        ui::tint(Color::rgba8(120, 70, 200), t));
    p.fill_polygon({{c.x - r * 0.3f, c.y + r * 0.42f},
                    {c.x + r * 0.5f, c.y},
                    {c.x - r * 0.3f, c.y - r * 0.42f}},
                   ui::tint(Color{1, 1, 1, 1}, t));
  });
}

ui::SpriteRef sad_balloon_icon() {
  return ui::make_sprite("sad balloon", [](Painter& p, const Rect& b, Color t) {
    const float r = std::min(b.w, b.h) * 0.36f;
    const Vec2 c{b.center().x, b.center().y + r * 0.2f};
    const Color ink = ui::tint(kInk, t);
    p.line({c.x, c.y - r * 1.2f}, {c.x + r * 0.18f, c.y - r * 1.75f}, r * 0.08f,
           ui::tint(Color{1, 1, 1, 0.9f}, t));
    p.fill_polygon({{c.x - r * 0.18f, c.y - r * 1.25f},
                    {c.x + r * 0.18f, c.y - r * 1.25f},
                    {c.x, c.y - r * 1.02f}},
                   ui::tint(Color::rgba8(200, 40, 60), t));
    p.fill_ellipse(c, {r * 1.08f, r * 1.2f}, ink);
    const Rect box = Rect::centered(c, {r * 2, r * 2.3f});
    p.fill_ellipse(c, {r, r * 1.12f},
                   eng::Paint::vertical(box, ui::tint(Color::rgba8(215, 45, 70), t),
                                        ui::tint(Color::rgba8(255, 110, 120), t)));
    p.fill_ellipse({c.x - r * 0.45f, c.y + r * 0.5f}, {r * 0.18f, r * 0.3f},
                   ui::tint(Color{1, 1, 1, 0.6f}, t), -25);
    const float e = r * 0.16f, w = r * 0.1f;
    for (float sx : {-0.36f, 0.36f}) {
      const Vec2 eye{c.x + sx * r, c.y + r * 0.12f};
      p.line({eye.x - e, eye.y - e}, {eye.x + e, eye.y + e}, w, ink);
      p.line({eye.x - e, eye.y + e}, {eye.x + e, eye.y - e}, w, ink);
    }
    p.fill_arc({c.x, c.y - r * 0.55f}, r * 0.3f, w, 30, 150, ink, eng::LineCap::Round);
  });
}

ui::SpriteRef pause_icon() {
  return ui::make_sprite("pause", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    p.fill_circle({c.x, c.y - r * 0.06f}, r, ui::tint(Color::rgba8(200, 130, 10), t));
    p.fill_circle(c, r * 0.94f,
                  eng::Paint::vertical(b, ui::tint(Color::rgba8(255, 180, 30), t),
                                       ui::tint(Color::rgba8(255, 222, 90), t)));
    const Color bar = ui::tint(Color{1, 1, 1, 1}, t);
    for (float sx : {-1.0f, 1.0f})
      p.fill_rounded_rect(Rect::centered({c.x + sx * r * 0.22f, c.y}, {r * 0.24f, r * 0.9f}),
                          r * 0.1f, bar);
  });
}

ui::SpriteRef flame_icon() {
  return ui::make_sprite("flame", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    p.fill_circle({c.x, c.y - r * 0.2f}, r * 0.62f, ui::tint(Color::rgba8(255, 110, 30), t));
    p.fill_polygon({{c.x - r * 0.58f, c.y - r * 0.1f},
                    {c.x, c.y + r * 0.95f},
                    {c.x + r * 0.58f, c.y - r * 0.1f}},
                   ui::tint(Color::rgba8(255, 110, 30), t));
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
      const Vec2 pts[5] = {{c.x - r * w, c.y + r * top},
                           {c.x + r * w, c.y + r * top},
                           {c.x + r * w_mid, c.y + r * mid},
                           {c.x, c.y + r * tip},
                           {c.x - r * w_mid, c.y + r * mid}};
      p.fill_polygon(pts, 5, ui::tint(col, t));
    };
    shield(0.8f, 0.8f, 0.75f, -0.1f, -0.95f, Color::rgba8(30, 110, 220));
    shield(0.58f, 0.62f, 0.54f, -0.05f, -0.7f, Color::rgba8(110, 200, 255));
  });
}

ui::SpriteRef levels_icon() {
  return ui::make_sprite("levels", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    p.fill_ellipse({c.x, c.y - r * 0.55f}, {r * 0.8f, r * 0.3f},
                   ui::tint(Color::rgba8(90, 200, 110), t));
    p.fill_rect(Rect::centered({c.x - r * 0.2f, c.y + r * 0.05f}, {r * 0.12f, r * 1.1f}),
                ui::tint(kInk, t));
    p.fill_polygon({{c.x - r * 0.14f, c.y + r * 0.6f},
                    {c.x + r * 0.55f, c.y + r * 0.38f},
                    {c.x - r * 0.14f, c.y + r * 0.14f}},
                   ui::tint(Color::rgba8(255, 80, 90), t));
  });
}

ui::SpriteRef balloon_picture(int kind) {
  if (kind < 0 || kind >= art::kBalloonKinds) kind = 0;
  static std::array<ui::SpriteRef, art::kBalloonKinds> made;
  ui::SpriteRef& sprite = made[static_cast<size_t>(kind)];
  if (sprite) return sprite;
  // The model as the world draws it, built once into a renderer of its own.
  auto model = std::make_shared<eng::ShapeRenderer>();
  art::draw_balloon(*model, kind);
  const float radius = std::max(model->local_radius(), 0.1f);
  sprite = ui::make_sprite(std::string("balloon ") + art::kBalloonNames[kind],
                           [model, radius](Painter& p, const Rect& b, Color t) {
                             const float scale = std::min(b.w, b.h) * 0.5f / radius;
                             eng::draw_parts(p, model->parts, model->material.get(), b.center(),
                                             scale, t);
                           });
  return sprite;
}

}  // namespace game::widgets
