// Levels mode: the stars, the checkpoint flag, the girl waiting at the finish, wind traps
// and the decorations of a level.
#include <algorithm>
#include <cmath>

#include "game/scenes/kit/art.h"

namespace game::art {

namespace {

// Corners of a five-pointed star of outer radius `outer`, points first, starting at the top.
std::vector<Vec2> star_corners(float outer, float inner, Vec2 at = {}) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = (90.0f + 36.0f * static_cast<float>(i)) * eng::kDeg2Rad;
    const float r = i % 2 ? inner : outer;
    pts.push_back({at.x + std::cos(a) * r, at.y + std::sin(a) * r});
  }
  return pts;
}

// A star as convex parts: the inner pentagon and a triangle per point.
void star_parts(Sketch& s, float outer, float inner, Color c, bool body, Vec2 at = {}) {
  const std::vector<Vec2> k = star_corners(outer, inner, at);
  std::vector<Vec2> pentagon;
  for (int i = 1; i < 10; i += 2) pentagon.push_back(k[static_cast<size_t>(i)]);
  auto add = [&](ShapePart p) -> ShapePart& {
    return body ? s.body(std::move(p)) : s.detail(std::move(p));
  };
  lit(add(poly(pentagon, c)), 0.25f);
  for (int i = 0; i < 10; i += 2)
    lit(add(poly({k[static_cast<size_t>((i + 9) % 10)], k[static_cast<size_t>(i)],
                  k[static_cast<size_t>(i + 1)]},
                 c)),
        0.25f);
}

}  // namespace

void draw_star(eng::ShapeRenderer& r) {
  Sketch s(r, rgb(176, 110, 0));
  for (int i = 0; i < 6; ++i)
    s.under(circle(2.2f - 0.22f * static_cast<float>(i), rgb(255, 230, 120, 22)));
  star_parts(s, 0.78f, 0.36f, rgb(255, 204, 40), true);
  star_parts(s, 0.5f, 0.23f, rgb(255, 236, 130), false, {0, 0.02f});
  s.detail(ellipse({0.2f, 0.12f}, Color{1, 1, 1, 0.85f}, {-0.16f, 0.22f}, 30));
}

void draw_checkpoint_pole(eng::ShapeRenderer& r, float width) {
  // A dashed line across the way at the pole's foot: pass it and the flag goes up.
  const int dashes = std::max(2, static_cast<int>(width / 0.7f));
  const float step = width / static_cast<float>(dashes);
  for (int i = 0; i < dashes; ++i) {
    const float x = -width * 0.5f + step * (static_cast<float>(i) + 0.5f);
    r.add(box({step * 0.55f, 0.14f}, 0.07f, rgb(255, 255, 255, 120), {x, -1.25f}));
  }
  Sketch s(r, rgb(40, 50, 80));
  s.body(ellipse({0.9f, 0.3f}, rgb(120, 130, 160), {0, -1.25f}));
  lit(s.body(box({0.16f, 2.6f}, 0.08f, rgb(240, 244, 255), {0, 0})), 0.2f);
  lit(s.body(circle(0.34f, rgb(255, 206, 60), {0, 1.35f})), 0.35f);
}

void draw_checkpoint_flag(eng::ShapeRenderer& r) {
  // Drawn flying out toward +x from the pivot at the pole's top; turned down it hangs.
  Sketch s(r, rgb(20, 90, 50));
  const Color green = rgb(70, 210, 110);
  lit(s.body(poly({{0, 0.02f}, {1.3f, -0.34f}, {0, -0.78f}}, green)), 0.3f);
  s.detail(poly({{0.05f, -0.12f}, {0.75f, -0.34f}, {0.05f, -0.52f}}, lighter(green, 0.35f)));
}

void draw_girl(eng::ShapeRenderer& r) {
  // Standing with both arms up to catch the balloon's string; origin at her middle.
  const Color skin = rgb(255, 214, 180), hair = rgb(120, 66, 40), dress = rgb(255, 105, 150);
  Sketch s(r, rgb(70, 40, 60));
  for (int i = 0; i < 7; ++i)
    s.under(circle(3.6f - 0.3f * static_cast<float>(i), rgb(255, 250, 200, 20), {0, 0.2f}));
  // Legs and shoes.
  for (float sx : {-0.22f, 0.22f}) {
    s.body(box({0.18f, 0.6f}, 0.08f, skin, {sx, -0.95f}));
    s.body(ellipse({0.34f, 0.2f}, rgb(80, 60, 140), {sx * 1.15f, -1.25f}));
  }
  // Arms raised in a V.
  s.body(stroke({{-0.3f, 0.2f}, {-0.75f, 0.95f}}, 0.16f, skin));
  s.body(stroke({{0.3f, 0.2f}, {0.75f, 0.95f}}, 0.16f, skin));
  s.body(circle(0.22f, skin, {-0.78f, 1.0f}));
  s.body(circle(0.22f, skin, {0.78f, 1.0f}));
  // Dress: a bell from the shoulders down.
  lit(s.body(poly({{-0.3f, 0.3f}, {0.3f, 0.3f}, {0.62f, -0.72f}, {-0.62f, -0.72f}}, dress)), 0.3f);
  s.body(box({0.62f, 0.26f}, 0.12f, dress, {0, 0.28f}));
  // Pigtails behind the head, then the head.
  for (float sx : {-1.0f, 1.0f}) {
    s.body(ellipse({0.3f, 0.44f}, hair, {sx * 0.5f, 0.72f}, sx * -20));
    s.body(circle(0.14f, rgb(255, 90, 120), {sx * 0.4f, 0.92f}));
  }
  lit(s.body(circle(0.82f, skin, {0, 0.9f})), 0.15f);
  s.body(ellipse({0.86f, 0.42f}, hair, {0, 1.2f}));
  // Face: eyes, rosy cheeks and a smile.
  const Color ink = rgb(60, 40, 50);
  for (float sx : {-0.17f, 0.17f}) {
    s.detail(ellipse({0.09f, 0.13f}, ink, {sx, 0.9f}));
    s.detail(circle(0.03f, Color{1, 1, 1, 1}, {sx + 0.02f, 0.93f}));
    s.detail(circle(0.14f, rgb(255, 140, 150, 150), {sx * 1.6f, 0.78f}));
  }
  s.detail(arc(0.24f, 0.05f, 200, 340, ink, {0, 0.82f}));
  s.detail(poly({{-0.1f, -0.05f}, {0.1f, -0.05f}, {0.16f, -0.4f}, {-0.16f, -0.4f}},
                lighter(dress, 0.4f)));
}

void draw_goal_zone(eng::ShapeRenderer& r, Vec2 size) {
  // Warm light rising from the floor of the zone and fading out upward.
  const float corner = std::min(0.8f, std::min(size.x, size.y) * 0.5f);
  ShapePart& glow = r.add(box(size, corner, rgb(255, 236, 160, 40)));
  glow.gradient = true;
  glow.color2 = rgb(255, 248, 215, 0);
  glow.gradient_angle = 90;
}

void draw_vane_pole(eng::ShapeRenderer& r) {
  Sketch s(r, rgb(40, 50, 80));
  s.body(box({0.1f, 1.1f}, 0.05f, rgb(235, 240, 250), {0, 0.55f}));
  lit(s.body(circle(0.2f, rgb(255, 206, 60), {0, 1.12f})), 0.3f);
}

void draw_wind_trap(eng::ShapeRenderer& r, Vec2 size) {
  // A pale column with chevrons pointing along its up axis, the way it pushes.
  r.add(box(size, std::min(0.4f, std::min(size.x, size.y) * 0.5f), rgb(220, 245, 255, 40)));
  const int rows = std::max(1, static_cast<int>(size.y / 1.6f));
  for (int i = 0; i < rows; ++i) {
    const float y =
        -size.y * 0.5f + (static_cast<float>(i) + 0.5f) * size.y / static_cast<float>(rows);
    const float w = std::min(size.x * 0.3f, 0.6f);
    r.add(stroke({{-w, y - 0.25f}, {0, y + 0.15f}, {w, y - 0.25f}}, 0.1f, rgb(240, 252, 255, 110)));
  }
}

void draw_cloud(eng::ShapeRenderer& r, float alpha) {
  // Soft streaks of cloud, as in the endless skies: rounded bars that never overlap, so the
  // translucent white stays even.
  const Color c{1, 1, 1, alpha};
  r.add(box({4.6f, 0.7f}, 0.35f, c, {0, 0}));
  r.add(box({2.6f, 0.5f}, 0.25f, c, {-0.6f, 0.85f}));
  r.add(box({1.8f, 0.45f}, 0.22f, c.with_alpha(alpha * 0.8f), {1.2f, -0.8f}));
}

void draw_sign_arrow(eng::ShapeRenderer& r) {
  // Painted on the level, pointing toward +x.
  const Color c{1, 1, 1, 0.5f};
  r.add(box({1.5f, 0.5f}, 0.25f, c, {-0.45f, 0}));
  r.add(poly({{0.2f, 0.75f}, {1.2f, 0}, {0.2f, -0.75f}}, c));
}

}  // namespace game::art
