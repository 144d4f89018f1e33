/*
 * Builds small interface pieces from the engine's text, image and button primitives, and draws
 * their pictures in code. The builders hand back the component they made, so the caller can go on
 * styling it; both button builders lay their gloss with deco(), which keeps presses on the button
 * underneath. The picture functions return a sprite whose drawing function receives a painter, a
 * box and a tint, and derives its coordinates from that box, so a picture scales with the image
 * showing it.
 */
#include "game/scenes/endless_widgets.h"

#include <cmath>

#include "engine/anim/animation.h"

namespace game::widgets {

using eng::Object;
using eng::Painter;
using eng::Rect;
namespace ui = eng::ui;

ui::Place at(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
  ui::Place p;
  p.anchor = anchor;
  p.pos = pos;
  p.size = size;
  p.pivot = pivot;
  return p;
}

ui::Text* label(Object* parent, const std::string& name, const std::string& text,
                const ui::Place& where, float size, Color color) {
  ui::Text* t = ui::make_text(parent, name, text, where, size, color);
  // Y grows upward here, so the shadow falls 6 units straight below the letters.
  t->shadow_color = kShadow;
  t->shadow_offset = {0, -6};
  return t;
}

ui::Image* deco(Object* parent, const std::string& name, const ui::Place& where, Color c,
                ui::ImageShape shape) {
  ui::Image* img = ui::make_image(parent, name, where, c, shape);
  // Otherwise a gloss or icon lying over a button would catch the press meant for it.
  img->raycast_target = false;
  return img;
}

ui::Button* pill_button(Object* parent, const std::string& name, const std::string& text,
                        const ui::Place& where, Color body, std::function<void()> on_click,
                        float font_size) {
  ui::Button* b = ui::make_button(parent, name, text, where, body, std::move(on_click), font_size);
  auto* img = b->get_component<ui::Image>();
  // Half the height makes the ends full half circles: a button 120 high gets a radius of 60. This
  // reads the size in `where`, so the place needs a real height and not one left to stretched
  // anchors.
  img->corner_radius = where.size.y * 0.5f;
  img->outline_color = Color{0.1f, 0.08f, 0.25f, 0.3f};
  img->outline_width = 6;
  // The gloss goes under the label: the label was made first, so it moves to the end.
  Object* o = b->object();
  // Hung 10 units below the top edge and 30 narrower at either side. A 400 by 120 button gets a
  // gloss of 340 by 43.2, and the radius of 21.6 is again half its height. The width must exceed
  // 60 for anything to be left.
  ui::Image* gloss = deco(
      o, "Gloss", at({0.5f, 1}, {0, -10}, {where.size.x - 60, where.size.y * 0.36f}, {0.5f, 1}),
      Color{1, 1, 1, 0.28f});
  gloss->corner_radius = where.size.y * 0.18f;
  // Detaching and attaching again puts the label last, so the gloss becomes child 0 and the label
  // follows it. Code that looks children up by index has to allow for that.
  if (Object* t = o->child(0)) {
    t->set_parent(nullptr, false);
    t->set_parent(o, false);
    if (auto* txt = t->get<ui::Text>()) {
      txt->shadow_color = Color{0, 0, 0, 0.25f};
      txt->shadow_offset = {0, -5};
    }
  }
  return b;
}

ui::Button* round_button(Object* parent, const std::string& name, const ui::Place& where,
                         Color body, ui::SpriteRef icon, std::function<void()> on_click) {
  ui::Image* img = ui::make_image(parent, name, where, body, ui::ImageShape::Circle);
  // The rim is the body colour at 65 percent, so a red of 0.8 becomes 0.52. Its alpha is fixed at
  // 1, even over a translucent body.
  img->outline_color = Color{body.r * 0.65f, body.g * 0.65f, body.b * 0.65f, 1};
  img->outline_width = 7;
  ui::Image* shine =
      deco(img->object(), "Gloss",
           at({0.5f, 1}, {0, -14}, {where.size.x * 0.62f, where.size.y * 0.3f}, {0.5f, 1}),
           Color{1, 1, 1, 0.3f}, ui::ImageShape::Circle);
  (void)shine;
  // Made after the gloss, so the icon is drawn over it. The margin comes from the width alone, 18
  // for a button 100 wide, which suits a round button with equal sides.
  ui::Image* pic = deco(img->object(), "Icon", ui::Place::fill(where.size.x * 0.18f), {1, 1, 1, 1});
  pic->sprite = std::move(icon);
  auto* b = img->object()->add<ui::Button>();
  // Calling an empty std::function throws, so a missing handler is left out of the list instead of
  // being stored.
  if (on_click) b->on_click.push_back(std::move(on_click));
  return b;
}

eng::Animation* pulse(Object* o, const char* clip, float amount, float length) {
  auto* a = o->add<eng::Animation>();
  // The first and last keys are equal, so the loop restarts without a jump. With an amount of 0.1
  // and a length of 0.8 the scale peaks at 1.1 at 0.4 and is back to 1 at 0.8.
  a->add_clip(clip, length, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}},
              {length * 0.5f, {1 + amount, 1 + amount, 1}, eng::Ease::InOut},
              {length, {1, 1, 1}, eng::Ease::InOut}});
  a->default_clip = clip;
  return a;
}

// ---------------------------------------------------------------------------------------
// Pictures

ui::SpriteRef coin_icon() {
  return ui::make_sprite("coin", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    p.fill_circle(c, r, ui::tint(Color::rgba8(196, 130, 10), t));
    // The smaller face leaves a dark rim of 14 percent of the radius: in a box of 100 the disc has
    // radius 50 and the face 43.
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
    // The small factor leaves room for the arrow head. In a box of 100 the radius is 36, and the
    // head's highest corner lies (0.866 + 0.5) * 36, about 49, above the centre, just within the
    // half box of 50.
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
    // The walls reach up to 0.2r while the roof's base is at 0.05r; the overlap avoids a seam
    // between the two white shapes.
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
    // The tip reaches further from the centre than the flat side does, because a triangle's weight
    // lies near its base. The corners average about -0.03r in x, so it looks centred.
    p.fill_polygon({{c.x - r * 0.3f, c.y + r * 0.42f},
                    {c.x + r * 0.5f, c.y},
                    {c.x - r * 0.3f, c.y - r * 0.42f}},
                   ui::tint(Color{1, 1, 1, 1}, t));
  });
}

ui::SpriteRef sad_balloon_icon() {
  return ui::make_sprite("sad balloon", [](Painter& p, const Rect& b, Color t) {
    const float r = std::min(b.w, b.h) * 0.36f;
    // The body is raised to make up for the string below it: from the box centre the picture
    // reaches 1.4r up and 1.55r down, instead of 1.2r and 1.75r.
    const Vec2 c{b.center().x, b.center().y + r * 0.2f};
    const Color ink = ui::tint(kInk, t);
    p.line({c.x, c.y - r * 1.2f}, {c.x + r * 0.18f, c.y - r * 1.75f}, r * 0.08f,
           ui::tint(Color{1, 1, 1, 0.9f}, t));
    p.fill_polygon({{c.x - r * 0.18f, c.y - r * 1.25f},
                    {c.x + r * 0.18f, c.y - r * 1.25f},
                    {c.x, c.y - r * 1.02f}},
                   ui::tint(Color::rgba8(200, 40, 60), t));
    // The red body drawn later is 0.08r smaller on both axes, and what remains visible of this
    // ellipse is the outline. It comes after the knot so that it covers the knot's tip.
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
    // These angles take the top of the circle, so the middle of the mouth is at 0.25r below the
    // centre and its ends hang at 0.4r, which makes a frown.
    p.fill_arc({c.x, c.y - r * 0.55f}, r * 0.3f, w, 30, 150, ink, eng::LineCap::Round);
  });
}

}  // namespace game::widgets
