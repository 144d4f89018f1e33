// The five tool models, in the order of the tools shop, drawn from the side with the
// nozzle toward +x and the grip point at the origin.
#include <cmath>

#include "game/scenes/kit/art.h"

namespace game::art {

// Builds each tool's picture by adding flat shapes to a Sketch, which draw_tool opens on the
// caller's renderer and hands to one function per kind. Those functions add parts from back to
// front, so barrels hide the inner ends of handles and nozzles. Fan blades and their guard are
// separate drawings centred on their own origin, for the kinds tool_has_blades accepts. The names
// here must keep the order of the kinds in draw_tool's switch.
const char* const kToolNames[kToolKinds] = {"Fan", "HairDryer", "Hoover", "Blower", "HeatGun"};

namespace {

const Color kMetal = rgb(188, 194, 206);
const Color kRubber = rgb(58, 60, 74);

void fan(Sketch& s) {
  const Color blue = rgb(64, 168, 245);
  s.set_ink(darker(blue, 0.55f));
  s.body(box({0.3f, 0.95f}, 0.14f, darker(blue, 0.25f), {-0.28f, -0.5f}, -8));
  lit(s.body(ellipse({0.75f, 0.6f}, blue, {-0.28f, 0.12f})), 0.3f);
  s.body(box({0.5f, 0.2f}, 0.08f, kMetal, {0.06f, 0.12f}));
  s.detail(circle(0.14f, rgb(255, 220, 60), {-0.35f, -0.3f}));
  shine(s, {-0.28f, 0.12f}, 0.3f, 0.5f);
}

void hair_dryer(Sketch& s) {
  const Color pink = rgb(255, 108, 172);
  s.set_ink(darker(pink, 0.55f));
  lit(s.body(box({0.36f, 0.95f}, 0.16f, pink, {-0.28f, -0.3f}, 14)), 0.25f);
  s.body(box({0.4f, 0.44f}, 0.08f, darker(pink, 0.2f), {0.78f, 0.32f}));
  // Spans x from -0.625 to 0.725, overlapping the nozzle that starts at 0.58, so no gap shows
  // between them.
  lit(s.body(box({1.35f, 0.58f}, 0.29f, pink, {0.05f, 0.32f})), 0.3f);
  s.body(circle(0.74f, lighter(pink, 0.35f), {-0.6f, 0.32f}));
  for (float y : {0.16f, 0.32f, 0.48f})
    s.detail(stroke({{-0.78f, y}, {-0.42f, y}}, 0.05f, darker(pink, 0.35f)));
  // Shares the handle's 14 degree tilt; change both together.
  s.detail(box({0.1f, 0.2f}, 0.04f, rgb(255, 255, 255), {-0.18f, -0.12f}, 14));
  shine(s, {0.1f, 0.32f}, 0.32f, 0.5f);
}

void hoover(Sketch& s) {
  const Color red = rgb(238, 64, 74);
  s.set_ink(darker(red, 0.55f));
  s.body(arc(0.78f, 0.16f, 0, 180, darker(red, 0.15f), {-0.45f, 0.42f}));
  s.body(box({0.95f, 0.3f}, 0.1f, kMetal, {0.5f, 0.12f}));
  s.body(poly({{0.92f, -0.02f}, {0.92f, 0.26f}, {1.18f, 0.42f}, {1.18f, -0.18f}}, kRubber));
  lit(s.body(box({1.05f, 0.7f}, 0.32f, red, {-0.38f, 0.12f})), 0.3f);
  ShapePart& cup = s.detail(circle(0.5f, rgb(200, 230, 255, 230), {-0.55f, 0.12f}));
  // Set before the next part is added, since growing the part list can invalidate the reference.
  cup.outline_width = 0.04f;
  cup.outline_color = darker(red, 0.55f);
  s.detail(arc(0.3f, 0.05f, 30, 250, rgb(150, 190, 230), {-0.55f, 0.12f}));
  s.detail(circle(0.12f, rgb(255, 230, 80), {-0.05f, 0.3f}));
  shine(s, {-0.38f, 0.12f}, 0.35f, 0.45f);
}

void blower(Sketch& s) {
  const Color orange = rgb(255, 150, 32);
  s.set_ink(darker(orange, 0.55f));
  s.body(arc(0.62f, 0.14f, 0, 180, kRubber, {-0.3f, 0.4f}));
  s.body(box({1.3f, 0.3f}, 0.12f, kMetal, {0.55f, 0.06f}, 4));
  // Sits on the axis of the tilted tube: 0.63 further along at 4 degrees rises about 0.04, from y
  // 0.06 to 0.1.
  s.body(box({0.16f, 0.38f}, 0.06f, darker(kMetal, 0.2f), {1.18f, 0.1f}, 4));
  lit(s.body(box({0.95f, 0.78f}, 0.24f, orange, {-0.35f, 0.0f})), 0.3f);
  s.detail(box({0.6f, 0.12f}, 0.05f, darker(orange, 0.3f), {-0.35f, -0.22f}));
  shine(s, {-0.35f, 0.0f}, 0.38f, 0.45f);
}

void heat_gun(Sketch& s) {
  const Color yellow = rgb(255, 206, 40);
  s.set_ink(rgb(70, 60, 40));
  s.body(box({0.34f, 0.9f}, 0.14f, kRubber, {-0.22f, -0.28f}, 12));
  s.body(box({0.5f, 0.36f}, 0.06f, kMetal, {0.8f, 0.32f}));
  s.body(box({0.12f, 0.4f}, 0.04f, rgb(255, 110, 40), {1.06f, 0.32f}));
  lit(s.body(box({1.25f, 0.62f}, 0.26f, yellow, {0.0f, 0.32f})), 0.3f);
  s.body(circle(0.66f, kRubber, {-0.6f, 0.32f}));
  for (float x : {-0.12f, 0.06f, 0.24f})
    s.detail(box({0.07f, 0.3f}, 0.035f, darker(yellow, 0.35f), {x, 0.32f}));
  s.detail(box({0.1f, 0.18f}, 0.04f, rgb(240, 60, 60), {-0.06f, -0.06f}, 12));
  shine(s, {0.05f, 0.32f}, 0.3f, 0.5f);
}

}  // namespace

void draw_tool(eng::ShapeRenderer& r, int kind) {
  Sketch s(r, rgb(40, 40, 60));
  switch (kind) {
    case 0:
      fan(s);
      break;
    case 1:
      hair_dryer(s);
      break;
    case 2:
      hoover(s);
      break;
    case 3:
      blower(s);
      break;
    // Any kind outside 0 to 3, negative ones included, draws the heat gun.
    default:
      heat_gun(s);
      break;
  }
}

bool tool_has_blades(int kind) { return kind == 0 || kind == 3; }

void draw_blades(eng::ShapeRenderer& r, int kind) {
  // Every kind but 0 gets the blower's smaller set, so ask tool_has_blades first.
  const bool fan = kind == 0;
  const float size = fan ? 1.0f : 0.5f;
  const Color blade = fan ? rgb(250, 252, 255) : rgb(255, 236, 200);
  Sketch s(r, rgb(60, 90, 130));
  for (int i = 0; i < 4; ++i) {
    const float a = 45.0f + 90.0f * i;
    const float rad = a * eng::kDeg2Rad;
    // The position needs radians, the ellipse's own turn degrees. Each blade's centre lies 0.26 of
    // size out and its half length is 0.25, so it reaches from 0.01 to 0.51 of size.
    s.body(ellipse({size * 0.5f, size * 0.24f}, blade,
                   {std::cos(rad) * size * 0.26f, std::sin(rad) * size * 0.26f}, a));
  }
  // Added last to cover the blades' inner tips.
  s.body(circle(size * 0.22f, fan ? rgb(64, 168, 245) : rgb(255, 150, 32)));
}

void draw_blade_guard(eng::ShapeRenderer& r, int kind) {
  const bool fan = kind == 0;
  // The ring's radius, 0.56 or 0.3, clears the blade tips at 0.51 and 0.255.
  const float size = fan ? 1.12f : 0.6f;
  Sketch s(r, rgb(60, 90, 130, 200), 0.03f);
  s.body(ring(size, 0.06f, rgb(215, 225, 240, 230)));
  // Each stroke crosses the whole ring, so three at 0, 60 and 120 degrees make six spokes.
  for (int i = 0; i < 3; ++i) {
    const float a = 60.0f * i * eng::kDeg2Rad;
    const Vec2 d{std::cos(a) * size * 0.5f, std::sin(a) * size * 0.5f};
    s.detail(stroke({{-d.x, -d.y}, {d.x, d.y}}, 0.025f, rgb(215, 225, 240, 170)));
  }
}

}  // namespace game::art
