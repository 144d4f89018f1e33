/*
 * Draws coloured shapes and sprites for the interface, whole or partly filled, and wraps drawing
 * functions as sprites. draw_graphic() first tries to reuse a prepared image under a key hashed
 * from what the look depends on; draw_look() runs when there is none or the look cannot be kept.
 * It works out the tinted colours, paint and corner radius once, hands them to the whole, linear
 * or radial fill, and strokes the outline last.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace eng::ui {

SpriteRef make_sprite(std::string name, std::function<void(Painter&, const Rect&, Color)> draw) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->draw = std::move(draw);
  return s;
}

SpriteRef make_animated_sprite(std::string name,
                               std::function<void(Painter&, const Rect&, Color)> draw) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->draw = std::move(draw);
  s->animated = true;
  return s;
}

SpriteRef make_sprite(std::string name, Picture picture) {
  return make_sprite(std::move(name),
                     [pic = std::move(picture)](Painter& p, const Rect& box, Color t) {
                       // An empty picture still makes a sprite, so the image shows nothing rather
                       // than falling back to its shape.
                       if (!pic) return;
                       p.push_opacity(t.a);
                       pic(p, box);
                       p.pop_opacity();
                     });
}

void radial_box_polygon(const Rect& box, float start_deg, float sweep_deg, std::vector<Vec2>& out) {
  // Walks from corner to corner along the sweep. For a 200×100 box centred on 0, start 0 and sweep
  // 90 give (0,0), (100,0), (100,50), (0,50). An empty box or a zero sweep leaves the centre
  // alone.
  out.clear();
  Vec2 c = box.center();
  float hw = box.w * 0.5f, hh = box.h * 0.5f;
  out.push_back(c);
  if (hw <= 0 || hh <= 0 || sweep_deg == 0) return;
  sweep_deg = clampf(sweep_deg, -360, 360);
  auto edge = [&](float deg) {
    float a = deg * kDeg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    // A ray parallel to a pair of sides never meets them; the huge value lets the other pair win
    // the min below.
    float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return Vec2{c.x + dx * t, c.y + dy * t};
  };
  // Corner angles, so that consecutive points lie on one edge of the box.
  float corner = std::atan2(hh, hw) * kRad2Deg;
  const float corners[4] = {corner, 180 - corner, 180 + corner, 360 - corner};
  out.push_back(edge(start_deg));
  float dir = sweep_deg > 0 ? 1.0f : -1.0f;
  float travelled = 0, total = std::fabs(sweep_deg);
  float at = start_deg;
  while (travelled < total) {
    // Next corner in the sweep direction.
    float best = total - travelled;
    for (float k : corners) {
      float d = dir > 0 ? std::fmod(k - at + 720.0f, 360.0f) : std::fmod(at - k + 720.0f, 360.0f);
      // The corner just reached is about 0 away and must be skipped, or the loop would stop
      // advancing. Starting best at what is left of the sweep makes the last point land on its
      // end.
      if (d > 1e-4f && d < best) best = d;
    }
    travelled += best;
    at += dir * best;
    out.push_back(edge(at));
  }
}

void Image::draw_graphic(Painter& p, const Rect& box, float alpha) {
  if (fill_method != FillMethod::None && fill_amount <= 0) return;
  if (!p.prepared_images() || (sprite && sprite->animated)) {
    draw_look(p, box, alpha);
    return;
  }
  // Everything the look depends on; where the image is drawn is not part of it.
  detail::Hasher h;
  // A setting that draw_look() reads must also be added to the hash, or a change to it would go on
  // showing the old prepared image.
  h.add(color);
  h.add(state_tint);
  h.add(alpha);
  h.add(static_cast<int>(shape));
  h.add(corner_radius);
  h.add_u64(reinterpret_cast<uintptr_t>(sprite.get()));
  h.add(outline_color);
  h.add(outline_width);
  h.add(gradient);
  h.add(gradient_top);
  h.add(static_cast<int>(fill_method));
  h.add(fill_amount);
  h.add(static_cast<int>(fill_origin));
  h.add(fill_clockwise);
  h.add(box.size());
  const uint64_t key = h.value();
  // Pictures may reach a little outside their box (glows, shadows); outlines straddle it.
  float margin = sprite ? 0.25f * std::max(box.w, box.h) : outline_width;
  Rect bounds{box.x - margin, box.y - margin, box.w + 2 * margin, box.h + 2 * margin};
  // True means the kept image was used; otherwise the look is drawn now and end_prepared() must
  // close it.
  if (p.begin_prepared(key, {box.x, box.y}, bounds, prepared_)) return;
  draw_look(p, box, alpha);
  p.end_prepared();
}

void Image::draw_look(Painter& p, const Rect& box, float alpha) {
  Color c = tint(color, state_tint);
  c.a *= alpha;
  Color top = tint(gradient_top, state_tint);
  top.a *= alpha;
  // A radius of exactly half the short side leaves seams in translucent fills: keep under it.
  const Look look{c, gradient ? Paint::vertical(box, c, top) : Paint(c),
                  std::max(0.0f, std::min(corner_radius, 0.5f * std::min(box.w, box.h) * 0.995f))};
  // A sprite counts as visible at any tint; a transparent shape skips its fill but can still have
  // an outline.
  bool visible = c.a > 0.001f || (gradient && top.a > 0.001f) || sprite;
  float amount = clampf(fill_amount, 0, 1);
  if (fill_method != FillMethod::None && amount <= 0) return;

  if (visible) {
    if (fill_method == FillMethod::None || amount >= 1)
      draw_whole(p, box, look);
    else if (fill_method == FillMethod::Horizontal || fill_method == FillMethod::Vertical)
      draw_part(p, box, look, amount);
    else
      draw_sweep(p, box, look, amount);
  }
  // The outline follows the full box even when the fill is partial.
  if (outline_width > 0 && outline_color.a > 0) draw_outline(p, box, look.radius, alpha);
}

void Image::draw_whole(Painter& p, const Rect& b, const Look& look) const {
  if (sprite && sprite->draw) {
    // A sprite receives only the tinted colour: gradient and corner radius have no effect on it.
    sprite->draw(p, b, look.color);
    return;
  }
  switch (shape) {
    case ImageShape::Rect:
      p.fill_rect(b, look.paint);
      break;
    case ImageShape::RoundedRect:
      p.fill_rounded_rect(b, look.radius, look.paint);
      break;
    case ImageShape::Circle:
      p.fill_ellipse(b.center(), b.size() * 0.5f, look.paint);
      break;
  }
}

void Image::draw_part(Painter& p, const Rect& box, const Look& look, float amount) const {
  Rect part = box;
  if (fill_method == FillMethod::Horizontal) {
    part.w = box.w * amount;
    // At 0.25 of a 200 wide box the part is 50 wide; Right moves it to the far end, and any other
    // origin fills from the left.
    if (fill_origin == FillOrigin::Right) part.x = box.right() - part.w;
  } else {
    part.h = box.h * amount;
    if (fill_origin == FillOrigin::Top) part.y = box.top() - part.h;
  }
  if (shape == ImageShape::Rect && !sprite) {
    // The paint was built over the whole box, so a part shows its own slice of the gradient, not a
    // squeezed one.
    p.fill_rect(part, look.paint);
  } else {
    p.push_clip(part);
    draw_whole(p, box, look);
    p.pop_clip();
  }
}

namespace {

// The angle a radial fill starts from, counter-clockwise from the right.
float start_angle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right:
      return 0;
    case FillOrigin::Top:
      return 90;
    case FillOrigin::Left:
      return 180;
    case FillOrigin::Bottom:
      return 270;
  }
  return 90;
}

}  // namespace

void Image::draw_sweep(Painter& p, const Rect& box, const Look& look, float amount) const {
  const float start = start_angle(fill_origin);
  const float sweep = 360.0f * amount * (fill_clockwise ? -1.0f : 1.0f);
  if (sprite) {
    draw_whole(p, box, look);  // pictures cannot be cut along an angle; shown whole
  } else if (shape == ImageShape::Circle && std::fabs(box.w - box.h) < 0.5f) {
    // The smaller angle goes first: clockwise from Top at 0.25 is start 90 and sweep −90, so the
    // pie runs from 0 to 90.
    if (sweep > 0)
      p.fill_pie(box.center(), box.w * 0.5f, start, start + sweep, look.paint);
    else
      p.fill_pie(box.center(), box.w * 0.5f, start + sweep, start, look.paint);
  } else {
    // Kept between calls to reuse their memory and shared by all images, so drawing has to stay on
    // one thread.
    static std::vector<Vec2> pts;
    static std::vector<Color> cols;
    radial_box_polygon(box, start, sweep, pts);
    cols.resize(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) cols[i] = look.paint.at(pts[i]);
    p.fill_fan(pts.data(), cols.data(), static_cast<int>(pts.size()));
  }
}

void Image::draw_outline(Painter& p, const Rect& box, float radius, float alpha) const {
  // state_tint is left out, so a pressed button does not tint the outline.
  Color oc = outline_color;
  oc.a *= alpha;
  switch (shape) {
    case ImageShape::Rect:
      p.stroke_rect(box, outline_width, oc);
      break;
    case ImageShape::RoundedRect:
      p.stroke_rounded_rect(box, radius, outline_width, oc);
      break;
    case ImageShape::Circle:
      p.stroke_ellipse(box.center(), box.size() * 0.5f, outline_width, oc);
      break;
  }
}

}  // namespace eng::ui
