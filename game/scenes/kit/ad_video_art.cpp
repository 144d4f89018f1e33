// The rewarded video's clip: a sky that warms as it plays, drifting clouds, balloons floating
// up, a sun, five stars under the game's name.
#include "game/scenes/kit/ad_video_art.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/ad_service.h"
#include "engine/ui/image.h"

namespace game {

namespace {

using eng::Color;
using eng::Paint;
using eng::Painter;
using eng::Rect;
using eng::Vec2;
namespace ui = eng::ui;

const Color kGold = Color::rgba8(255, 206, 60);
const Color kInk = Color::rgba8(40, 46, 80);

// A balloon's fixed settings. draw_clip works out the position afresh from these and the clip's
// time, so nothing is carried from one frame to the next.
struct Drift {
  float x;      // fraction of the width
  float phase;  // fraction of the climb
  float speed;  // climbs per second
  float size;   // fraction of the width
  Color color;
};

const Drift kBalloons[] = {
    {0.16f, 0.10f, 0.16f, 0.13f, Color::rgba8(255, 90, 110)},
    {0.38f, 0.55f, 0.12f, 0.10f, Color::rgba8(80, 170, 255)},
    {0.62f, 0.30f, 0.19f, 0.15f, Color::rgba8(255, 200, 60)},
    {0.84f, 0.75f, 0.14f, 0.11f, Color::rgba8(120, 220, 120)},
    {0.27f, 0.88f, 0.22f, 0.08f, Color::rgba8(200, 120, 255)},
    {0.72f, 0.02f, 0.10f, 0.09f, Color::rgba8(255, 140, 60)},
    {0.50f, 0.42f, 0.15f, 0.12f, Color::rgba8(255, 110, 200)},
};

// Painted back to front with y upwards: string, knot, ink, body, highlight. The ink is no stroke
// but a slightly larger ellipse under the body, 1.04 by 1.17 radii against 1 by 1.13, so it has to
// be filled before the body and shows as a thin rim.
void draw_balloon(Painter& p, Vec2 c, float r, Color body, Color t) {
  const Color ink = ui::tint(kInk.with_alpha(0.85f), t);
  p.line({c.x, c.y - r * 1.05f}, {c.x + r * 0.15f, c.y - r * 2.6f}, std::max(2.0f, r * 0.05f),
         ui::tint(Color{1, 1, 1, 0.85f}, t));
  p.fill_polygon({{c.x - r * 0.16f, c.y - r * 1.22f},
                  {c.x + r * 0.16f, c.y - r * 1.22f},
                  {c.x, c.y - r * 1.0f}},
                 ui::tint(body, t));
  p.fill_ellipse(c, {r * 1.04f, r * 1.17f}, ink);
  const Rect box = Rect::centered(c, {r * 2, r * 2.3f});
  p.fill_ellipse(
      c, {r, r * 1.13f},
      Paint::vertical(box, ui::tint(Color{body.r * 0.75f, body.g * 0.75f, body.b * 0.75f, 1}, t),
                      ui::tint(Color{body.r + (1 - body.r) * 0.3f, body.g + (1 - body.g) * 0.3f,
                                     body.b + (1 - body.b) * 0.3f, 1},
                               t)));
  p.fill_ellipse({c.x - r * 0.38f, c.y + r * 0.42f}, {r * 0.22f, r * 0.34f},
                 ui::tint(Color{1, 1, 1, 0.55f}, t), -25);
}

void draw_cloud(Painter& p, Vec2 c, float w, Color t) {
  const Color fill = ui::tint(Color{1, 1, 1, 0.9f}, t);
  p.fill_ellipse(c, {w * 0.5f, w * 0.2f}, fill);
  p.fill_circle({c.x - w * 0.18f, c.y + w * 0.1f}, w * 0.2f, fill);
  p.fill_circle({c.x + w * 0.12f, c.y + w * 0.14f}, w * 0.26f, fill);
}

void draw_star(Painter& p, Vec2 c, float r, Color fill) {
  Vec2 pts[10];
  // Corners run counter-clockwise from the top in steps of 36 degrees, even ones at the full
  // radius and odd ones at 0.45 of it. The pieces below rely on this: odd indices form the
  // pentagon, and the point at corner 0 is the triangle 9, 0, 1.
  for (int i = 0; i < 10; ++i) {
    const float a = (90 + 36.0f * static_cast<float>(i)) * eng::kDeg2Rad;
    const float k = i % 2 == 0 ? r : r * 0.45f;
    pts[i] = {c.x + std::cos(a) * k, c.y + std::sin(a) * k};
  }
  // Convex pieces: the centre pentagon and the five points.
  Vec2 inner[5];
  for (int i = 0; i < 5; ++i) inner[i] = pts[i * 2 + 1];
  p.fill_polygon(inner, 5, fill);
  for (int i = 0; i < 5; ++i)
    p.fill_polygon({pts[(i * 2 + 9) % 10], pts[i * 2], pts[i * 2 + 1]}, fill);
}

void draw_clip(Painter& p, const Rect& b, Color t, float s) {
  // The sky reaches its warm colours after 5 seconds and then holds them, however long the clip
  // runs.
  const float warm = std::min(1.0f, s / 5.0f);
  const Color top = eng::lerp(Color::rgba8(90, 170, 255), Color::rgba8(150, 120, 255), warm);
  const Color bottom = eng::lerp(Color::rgba8(190, 235, 255), Color::rgba8(255, 190, 170), warm);
  p.fill_rect(b, Paint::vertical(b, ui::tint(bottom, t), ui::tint(top, t)));

  // Sun with a slow glow.
  const Vec2 sun{b.x + b.w * 0.78f, b.y + b.h * 0.8f};
  const float glow = 1 + 0.06f * std::sin(s * 2.4f);
  p.fill_circle(sun, b.w * 0.2f * glow, ui::tint(Color{1, 0.95f, 0.6f, 0.25f}, t));
  p.fill_circle(sun, b.w * 0.12f, ui::tint(Color::rgba8(255, 226, 110), t));

  for (int i = 0; i < 4; ++i) {
    const float fi = static_cast<float>(i);
    // Position runs from -0.2 to 1.2 widths and then wraps. Later clouds are faster, larger and
    // higher: the first starts at -0.05 and moves 0.02 widths a second, the fourth starts at 0.88
    // and moves 0.05.
    const float x = std::fmod(0.15f + fi * 0.31f + s * (0.02f + 0.01f * fi), 1.4f) - 0.2f;
    draw_cloud(p, {b.x + b.w * x, b.y + b.h * (0.2f + 0.2f * fi)}, b.w * (0.32f + 0.05f * fi), t);
  }

  for (const Drift& d : kBalloons) {
    const float r = b.w * d.size * 0.5f;
    // The fraction wraps from 1 to 0, so each balloon climbs again and again. The first one, with
    // phase 0.10 and speed 0.16, first wraps at 0.9 / 0.16, about 5.6 seconds.
    const float climb = std::fmod(d.phase + s * d.speed, 1.0f);
    // The path starts and ends three radii outside the box. The string hangs 2.6 radii below the
    // centre, so even its foot has passed the top edge when the balloon jumps back down.
    const float y = b.y - r * 3 + climb * (b.h + r * 6);
    const float x = b.x + b.w * d.x + std::sin(s * 1.3f + d.phase * 6.28f) * b.w * 0.02f;
    draw_balloon(p, {x, y}, r, d.color, t);
  }

  // Five stars under the title, popping in one by one.
  for (int i = 0; i < 5; ++i) {
    // Star i starts growing at 0.4 + 0.25 * i seconds and is full size a third of a second later;
    // the last one starts at 1.4 and is done by about 1.73.
    const float k = eng::clampf((s - 0.4f - 0.25f * static_cast<float>(i)) * 3.0f, 0, 1);
    if (k <= 0) continue;
    const Vec2 c{b.x + b.w * (0.5f + 0.11f * static_cast<float>(i - 2)), b.y + b.h * 0.47f};
    draw_star(p, c, b.w * 0.045f * k, ui::tint(Color::rgba8(200, 130, 10), t));
    draw_star(p, {c.x, c.y + b.w * 0.004f}, b.w * 0.04f * k, ui::tint(kGold, t));
  }
}

}  // namespace

void install_ad_video_art() { eng::ads().video_art = {"UPDRAFT", draw_clip}; }

}  // namespace game
