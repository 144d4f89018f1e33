// The 22 balloon models, in the order of the balloon collection. Each is about 1.8 units
// across, centred on the origin, with its knot (where the string ties on) near y = -1.
#include <cmath>
#include <iterator>
#include <optional>

#include "game/scenes/kit/art.h"

namespace game::art {

// The index is the kind passed to draw_balloon: the first four are the plain balloons and the rest
// follow the order of kDrawn, so index 6 goes with heart, the third entry there. Reordering one
// list without the other would pair names with the wrong models.
const char* const kBalloonNames[kBalloonKinds] = {"Ball",           "Ball2",
                                                  "Ball3",          "BallonPing",
                                                  "BallonEggplant", "BallonFlower",
                                                  "BallonHeart",    "BallonMouse",
                                                  "BallonTooth",    "BallonBee",
                                                  "BallonChiken",   "BallonBull",
                                                  "BallonLight",    "BallonDollar",
                                                  "BallonGamepad",  "BallonGearwheel",
                                                  "BallonBigben",   "BallonBoxingglove",
                                                  "BallonClock",    "BallonCloud",
                                                  "Balloon_Planet", "Balloon_PlanetGreen"};

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kEye = rgb(40, 36, 60);

// The knot is a small trapezoid from y - 0.1 to y + 0.06, by default -1.03 to -0.87. It is a body
// part, so it shares the outline and ink of the layer it is added to; models with several layers
// must add it while the right ink is set.
void knot(Sketch& s, Color c, float y = -0.93f) {
  s.body(poly({{-0.13f, y - 0.1f}, {0.13f, y - 0.1f}, {0.04f, y + 0.06f}, {-0.04f, y + 0.06f}},
              darker(c, 0.1f)));
}

// A friendly face: two eyes with glints and a smile.
void face(Sketch& s, Vec2 at, float scale = 1.0f, bool smile = true) {
  // `at` is the middle of the eye line, with the eyes 0.24 to either side before scaling. The
  // glints are shifted left in both eyes rather than mirrored, so the light seems to come from one
  // side.
  for (float sx : {-1.0f, 1.0f}) {
    s.detail(ellipse({0.15f * scale, 0.22f * scale}, kEye, {at.x + sx * 0.24f * scale, at.y}));
    s.detail(circle(0.07f * scale, kWhite,
                    {at.x + sx * 0.24f * scale - 0.03f * scale, at.y + 0.05f * scale}));
  }
  // The arc from 200 to 340 degrees passes through 270, its lowest point, which makes it a smile.
  // Mouse, chicken and bull turn it off and draw a nose, beak or muzzle of their own.
  if (smile)
    s.detail(arc(0.36f * scale, 0.06f * scale, 200, 340, kEye, {at.x, at.y - 0.1f * scale}));
}

// `spread` is the distance from the middle to each cheek. The colour is about half transparent, so
// the body's own shade shows through.
void blush(Sketch& s, Vec2 at, float spread) {
  for (float sx : {-1.0f, 1.0f})
    s.detail(ellipse({0.24f, 0.13f}, rgb(255, 120, 140, 130), {at.x + sx * spread, at.y}));
}

void plain(Sketch& s, Color c) {
  // lit() changes the stored part through the reference that body() returns. Use such a reference
  // at once, as here: the sketch keeps its parts in vectors, and adding another part may move
  // them.
  lit(s.body(ellipse({1.7f, 1.95f}, c, {0, 0.08f})), 0.35f);
  // The body's lowest point is 0.08 - 0.975 = -0.895 and the default knot reaches up to -0.87, so
  // the two overlap and share one outline.
  knot(s, c);
  shine(s, {0, 0.08f}, 0.85f);
}

// Built in three layers: the purple body, the leaves with their stalk, then the knot. The knot
// waits until the end so that it gets purple ink again instead of the leaves' green.
void eggplant(Sketch& s) {
  const Color purple = rgb(132, 64, 196), leaf = rgb(86, 196, 90);
  s.body(ellipse({1.2f, 1.75f}, purple, {-0.08f, 0.18f}, -14));
  s.body(ellipse({1.45f, 1.35f}, purple, {0.08f, -0.3f}));
  s.detail(ellipse({1.1f, 0.6f}, darker(purple, 0.18f).with_alpha(0.55f), {0.15f, -0.62f}, 8));
  shine(s, {-0.1f, 0.2f}, 0.7f, 0.55f);
  // layer() has to come before set_ink(): the ink applies to silhouettes flushed from then on, so
  // the other way round the body just drawn would be outlined in the leaf colour.
  s.layer();
  s.set_ink(darker(leaf, 0.5f));
  // Fans three leaves around the stalk. For a = 55 the leaf moves right by 0.275, drops by 0.11
  // and turns by 33 degrees; a = -55 mirrors that.
  for (float a : {-55.0f, 0.0f, 55.0f})
    s.body(ellipse({0.6f, 0.28f}, leaf, {-0.22f + a * 0.005f, 0.95f - std::fabs(a) * 0.002f},
                   a * 0.6f));
  s.body(box({0.16f, 0.5f}, 0.07f, darker(leaf, 0.15f), {-0.3f, 1.2f}, 18));
  s.layer();
  s.set_ink(darker(purple, 0.55f));
  knot(s, purple, -0.98f);
}

void flower(Sketch& s) {
  const Color petal = rgb(255, 118, 178), petal2 = rgb(255, 160, 205), heart = rgb(255, 210, 60);
  // Petal centres lie 0.56 from the middle and so 0.56 from their neighbours, less than the 0.78
  // petal width, so the petals overlap into one ring. The hole left in the middle is covered by
  // the 0.82 disc of the next layer.
  for (int i = 0; i < 6; ++i) {
    const float a = (90.0f + 60.0f * i) * eng::kDeg2Rad;
    s.body(
        circle(0.78f, i % 2 ? petal2 : petal, {std::cos(a) * 0.56f, 0.1f + std::sin(a) * 0.56f}));
  }
  knot(s, petal, -0.95f);
  s.layer();
  s.set_ink(darker(heart, 0.5f));
  lit(s.body(circle(0.82f, heart, {0, 0.1f})), 0.3f);
  face(s, {0, 0.16f}, 0.8f);
  shine(s, {0, 0.1f}, 0.4f, 0.5f);
}

void heart(Sketch& s) {
  const Color red = rgb(242, 64, 104);
  s.body(circle(1.06f, red, {-0.42f, 0.32f}));
  s.body(circle(1.06f, red, {0.42f, 0.32f}));
  // The triangle's upper corners lie almost exactly on the edges of the two circles: at y = 0.17 a
  // circle of radius 0.53 around (0.42, 0.32) reaches x = 0.93. Moving or resizing the circles
  // means moving these corners too, or the side of the heart gets a step.
  s.body(poly({{-0.93f, 0.17f}, {0.93f, 0.17f}, {0, -0.9f}}, red));
  s.detail(poly({{-0.5f, -0.2f}, {0.5f, -0.2f}, {0, -0.78f}}, darker(red, 0.15f).with_alpha(0.6f)));
  shine(s, {-0.42f, 0.32f}, 0.5f, 0.65f);
  // Bodies and details are collected separately, so this knot still lies beneath the shading and
  // shine that were added before it.
  knot(s, red, -0.95f);
}

void mouse(Sketch& s) {
  const Color fur = rgb(176, 182, 200), pink = rgb(255, 160, 180);
  s.body(circle(0.92f, fur, {-0.62f, 0.62f}));
  s.body(circle(0.92f, fur, {0.62f, 0.62f}));
  lit(s.body(circle(1.5f, fur, {0, -0.05f})), 0.25f);
  knot(s, fur, -0.9f);
  // The inner ears are details and therefore lie over the head as well, overlapping its edge by
  // about 0.11. As bodies they would merge into the fur's outline.
  for (float sx : {-1.0f, 1.0f}) s.detail(circle(0.55f, pink, {sx * 0.62f, 0.62f}));
  face(s, {0, 0.12f}, 1.0f, false);
  // Details get no ink from the sketch, so a part that needs an edge, like this nose, is given its
  // own outline width through the returned reference.
  s.detail(circle(0.24f, pink, {0, -0.16f})).outline_width = 0.03f;
  for (float sx : {-1.0f, 1.0f}) {
    s.detail(stroke({{sx * 0.2f, -0.2f}, {sx * 0.78f, -0.08f}}, 0.035f, kEye));
    s.detail(stroke({{sx * 0.2f, -0.26f}, {sx * 0.76f, -0.34f}}, 0.035f, kEye));
  }
  s.detail(arc(0.26f, 0.05f, 200, 340, kEye, {0, -0.3f}));
  shine(s, {0, -0.05f}, 0.75f, 0.4f);
}

void tooth(Sketch& s) {
  const Color enamel = rgb(246, 249, 255);
  // Near-white enamel gets a blue-grey ink here. It replaces the one draw_balloon chose, which is
  // why the table entry for this model has none.
  s.set_ink(rgb(118, 140, 196));
  s.body(box({1.55f, 1.15f}, 0.52f, enamel, {0, 0.38f}));
  s.body(ellipse({0.62f, 1.25f}, enamel, {-0.42f, -0.32f}, 12));
  s.body(ellipse({0.62f, 1.25f}, enamel, {0.42f, -0.32f}, -12));
  s.detail(ellipse({0.45f, 0.18f}, rgb(215, 225, 250), {0, 0.92f}));
  face(s, {0, 0.32f}, 0.9f);
  blush(s, {0, 0.12f}, 0.5f);
  shine(s, {-0.1f, 0.45f}, 0.6f, 0.8f);
  knot(s, rgb(210, 220, 245), -0.95f);
}

void bee(Sketch& s) {
  const Color yellow = rgb(255, 204, 40), wing = rgb(200, 235, 255, 215);
  s.set_ink(rgb(80, 120, 160));
  // The wings have a layer of their own, beneath the body, so the body covers their inner ends and
  // they can have a blue ink instead of brown.
  s.body(ellipse({0.85f, 0.6f}, wing, {-0.72f, 0.62f}, 30));
  s.body(ellipse({0.85f, 0.6f}, wing, {0.72f, 0.62f}, -30));
  s.layer();
  s.set_ink(rgb(110, 70, 10));
  lit(s.body(circle(1.7f, yellow, {0, -0.02f})), 0.3f);
  knot(s, yellow, -0.95f);
  for (float y : {-0.27f, -0.62f}) {
    // Half the width of the round body at the stripe's height, from the circle's equation with
    // radius 0.85 and centre y = -0.02. At y = -0.27 this is sqrt(0.7225 - 0.0625) = 0.81, cut by
    // 4 % to 0.78 so that the ends stay off the outline. If the body's circle changes, these
    // numbers must follow.
    const float half = std::sqrt(0.85f * 0.85f - (y + 0.02f) * (y + 0.02f)) * 0.96f;
    s.detail(box({2 * half, 0.2f}, 0.1f, rgb(55, 45, 40), {0, y}));
  }
  for (float sx : {-1.0f, 1.0f}) {
    s.detail(stroke({{sx * 0.2f, 0.78f}, {sx * 0.35f, 1.12f}}, 0.05f, rgb(55, 45, 40)));
    s.detail(circle(0.16f, rgb(55, 45, 40), {sx * 0.36f, 1.14f}));
  }
  face(s, {0, 0.28f}, 0.95f);
  blush(s, {0, 0.1f}, 0.52f);
  shine(s, {0, -0.02f}, 0.8f, 0.45f);
}

void chicken(Sketch& s) {
  const Color white = rgb(252, 252, 250), red = rgb(235, 50, 60), beak = rgb(255, 165, 30);
  s.set_ink(darker(red, 0.45f));
  // The comb is drawn first, in red ink, so that the head laid over it hides the lower part of the
  // three discs.
  for (Vec2 at : {Vec2{-0.22f, 0.78f}, Vec2{0.02f, 0.9f}, Vec2{0.26f, 0.8f}})
    s.body(circle(0.4f, red, at));
  s.layer();
  s.set_ink(rgb(150, 150, 175));
  s.body(ellipse({0.55f, 0.75f}, white, {-0.72f, -0.2f}, -35));
  s.body(ellipse({0.55f, 0.75f}, white, {0.72f, -0.2f}, 35));
  lit(s.body(circle(1.62f, white, {0, 0})), 0.15f);
  knot(s, rgb(255, 180, 60), -0.92f);
  face(s, {0, 0.25f}, 0.9f, false);
  s.detail(poly({{-0.17f, 0.05f}, {0.17f, 0.05f}, {0, -0.2f}}, beak)).outline_width = 0.03f;
  s.detail(ellipse({0.18f, 0.26f}, red, {0.02f, -0.33f}));
  blush(s, {0, 0.02f}, 0.45f);
}

void bull(Sketch& s) {
  const Color hide = rgb(170, 104, 62), horn = rgb(250, 232, 190), muzzle = rgb(244, 176, 160);
  s.set_ink(rgb(150, 120, 80));
  // One horn is written for the right side and mirrored by the sign of x. The horns go on the
  // layer beneath the head, which then overlaps their inner ends.
  for (float sx : {-1.0f, 1.0f}) {
    s.body(poly({{sx * 0.45f, 0.55f},
                 {sx * 0.62f, 0.92f},
                 {sx * 1.05f, 1.28f},
                 {sx * 0.98f, 0.86f},
                 {sx * 0.72f, 0.5f}},
                horn));
  }
  s.layer();
  s.set_ink(darker(hide, 0.55f));
  s.body(ellipse({0.55f, 0.28f}, hide, {-0.82f, 0.32f}, 20));
  s.body(ellipse({0.55f, 0.28f}, hide, {0.82f, 0.32f}, -20));
  s.body(box({1.45f, 1.55f}, 0.62f, hide, {0, 0.05f}));
  knot(s, hide, -0.92f);
  for (Vec2 at : {Vec2{-0.15f, 0.78f}, Vec2{0.1f, 0.82f}})
    s.detail(circle(0.34f, darker(hide, 0.2f), at));
  face(s, {0, 0.25f}, 0.9f, false);
  s.detail(ellipse({1.18f, 0.66f}, muzzle, {0, -0.38f})).outline_width = 0.04f;
  for (float sx : {-1.0f, 1.0f})
    s.detail(ellipse({0.14f, 0.2f}, darker(muzzle, 0.5f), {sx * 0.22f, -0.38f}));
  s.detail(arc(0.42f, 0.07f, 200, 340, rgb(255, 200, 40), {0, -0.58f}));
}

void light_bulb(Sketch& s) {
  const Color glass = rgb(255, 232, 96), metal = rgb(176, 182, 196);
  // Two see-through discs, one inside the other, add up to a glow that is stronger near the glass.
  // They are added with under(), so they stay beneath the ink and take no outline.
  s.under(circle(2.3f, rgb(255, 240, 130, 70), {0, 0.28f}));
  s.under(circle(1.95f, rgb(255, 240, 130, 90), {0, 0.28f}));
  s.set_ink(rgb(190, 140, 20));
  lit(s.body(circle(1.55f, glass, {0, 0.3f})), 0.4f);
  s.body(box({0.72f, 0.55f}, 0.2f, glass, {0, -0.42f}));
  s.detail(stroke({{-0.2f, -0.45f},
                   {-0.12f, 0.22f},
                   {-0.04f, 0.05f},
                   {0.04f, 0.22f},
                   {0.12f, 0.05f},
                   {0.2f, -0.45f}},
                  0.05f, rgb(255, 130, 30)));
  shine(s, {0, 0.3f}, 0.75f, 0.8f);
  s.layer();
  s.set_ink(darker(metal, 0.5f));
  // The socket gets its own layer to overlap the neck of the glass: its top is at -0.655 and the
  // neck ends at -0.695. There is no knot() call in this model; the small dark box at y = -1.03
  // ends it at about the same height.
  s.body(box({0.7f, 0.17f}, 0.08f, metal, {0, -0.74f}));
  s.body(box({0.64f, 0.17f}, 0.08f, metal, {0, -0.9f}));
  s.body(box({0.3f, 0.14f}, 0.06f, darker(metal, 0.4f), {0, -1.03f}));
}

void dollar(Sketch& s) {
  const Color green = rgb(72, 196, 100), mark = rgb(236, 255, 228);
  lit(s.body(circle(1.75f, green, {0, 0.05f})), 0.3f);
  knot(s, green, -0.92f);
  s.detail(ring(1.35f, 0.07f, lighter(green, 0.4f), {0, 0.05f}));
  // The sign is one line made of two arcs. The upper runs counter-clockwise from 25 to 270 degrees
  // and ends at y = 0.25 - 0.22 = 0.03; the lower starts at its top, -0.19 + 0.22 = 0.03, and runs
  // clockwise. Change centres and radii together, or the S breaks in the middle.
  std::vector<Vec2> sign = ellipse_points({0, 0.25f}, {0.28f, 0.22f}, 25, 270, 14);
  for (const Vec2& p : ellipse_points({0, -0.19f}, {0.28f, 0.22f}, 90, -155, 14)) sign.push_back(p);
  s.detail(stroke(std::move(sign), 0.14f, mark));
  s.detail(stroke({{0, 0.6f}, {0, -0.55f}}, 0.11f, mark));
  shine(s, {0, 0.05f}, 0.85f, 0.45f);
}

void gamepad(Sketch& s) {
  const Color shell = rgb(110, 104, 170), dark = rgb(50, 46, 80);
  // The two grips and the shell belong to one silhouette, so the ink runs around the whole pad and
  // not between its pieces.
  s.body(circle(0.78f, shell, {-0.6f, -0.3f}));
  s.body(circle(0.78f, shell, {0.6f, -0.3f}));
  lit(s.body(box({1.95f, 1.0f}, 0.45f, shell, {0, 0.05f})), 0.25f);
  knot(s, shell, -0.8f);
  s.detail(box({0.46f, 0.14f}, 0.05f, dark, {-0.52f, 0.08f}));
  s.detail(box({0.14f, 0.46f}, 0.05f, dark, {-0.52f, 0.08f}));
  const Color buttons[4] = {rgb(240, 70, 80), rgb(80, 210, 110), rgb(70, 150, 250),
                            rgb(255, 210, 50)};
  // Right, bottom, left and top of a diamond 0.16 around (0.5, 0.08), paired by index with the
  // colours above.
  const Vec2 at[4] = {{0.66f, 0.08f}, {0.5f, -0.08f}, {0.34f, 0.08f}, {0.5f, 0.24f}};
  for (int i = 0; i < 4; ++i) s.detail(circle(0.17f, buttons[i], at[i])).outline_width = 0.025f;
  s.detail(box({0.16f, 0.07f}, 0.03f, dark, {-0.1f, 0.15f}));
  s.detail(box({0.16f, 0.07f}, 0.03f, dark, {0.1f, 0.15f}));
  shine(s, {-0.3f, 0.2f}, 0.5f, 0.4f);
}

void gearwheel(Sketch& s) {
  const Color gold = rgb(255, 170, 40);
  for (int i = 0; i < 8; ++i) {
    // `a` stays in degrees for the box's rotation, while `r` is the same angle in radians for the
    // sine and cosine. A tooth spans 0.58 to 0.98 from the centre, so its inner half is hidden by
    // the disc of radius 0.79 added afterwards.
    const float a = 22.5f + 45.0f * i;
    const float r = a * eng::kDeg2Rad;
    s.body(box({0.4f, 0.44f}, 0.07f, gold, {std::cos(r) * 0.78f, 0.05f + std::sin(r) * 0.78f}, a));
  }
  lit(s.body(circle(1.58f, gold, {0, 0.05f})), 0.3f);
  knot(s, gold, -0.98f);
  s.detail(ring(1.05f, 0.08f, darker(gold, 0.2f), {0, 0.05f}));
  s.detail(circle(0.46f, darker(gold, 0.45f), {0, 0.05f}));
  s.detail(circle(0.22f, lighter(gold, 0.6f), {0, 0.05f}));
  shine(s, {0, 0.05f}, 0.75f, 0.45f);
}

void clock_tower(Sketch& s) {
  const Color stone = rgb(236, 204, 140), roof = rgb(60, 130, 140), face_c = rgb(255, 252, 240);
  s.set_ink(rgb(130, 100, 60));
  s.body(poly({{-0.5f, 0.55f}, {0.5f, 0.55f}, {0, 1.2f}}, roof));
  s.body(stroke({{0, 1.15f}, {0, 1.38f}}, 0.07f, roof));
  s.body(box({0.8f, 1.55f}, 0.1f, stone, {0, -0.2f}));
  s.body(box({1.0f, 0.28f}, 0.08f, darker(stone, 0.1f), {0, -0.95f}));
  s.detail(box({0.9f, 0.12f}, 0.04f, darker(stone, 0.2f), {0, 0.52f}));
  s.detail(circle(0.58f, face_c, {0, 0.15f})).outline_width = 0.05f;
  s.detail(stroke({{0, 0.15f}, {0, 0.37f}}, 0.05f, kEye));
  s.detail(stroke({{0, 0.15f}, {0.15f, 0.1f}}, 0.05f, kEye));
  for (float y : {-0.35f, -0.68f})
    for (float x : {-0.18f, 0.18f}) s.detail(box({0.16f, 0.24f}, 0.07f, rgb(90, 120, 170), {x, y}));
  // The base reaches down to -1.09, so the knot is set lower than the default to stick out beneath
  // it.
  knot(s, stone, -1.1f);
}

void boxing_glove(Sketch& s) {
  const Color red = rgb(232, 52, 62), cuff = rgb(246, 246, 252);
  s.body(ellipse({0.62f, 1.0f}, red, {-0.7f, 0.05f}, 28));
  lit(s.body(ellipse({1.55f, 1.5f}, red, {0.08f, 0.3f})), 0.3f);
  // Thumb and fist share one outline, so no ink falls between them; this arc draws the fold
  // instead.
  s.detail(arc(0.9f, 0.06f, 150, 215, darker(red, 0.35f), {-0.2f, 0.15f}));
  s.layer();
  s.set_ink(rgb(150, 150, 175));
  s.body(box({1.05f, 0.55f}, 0.16f, cuff, {0.05f, -0.68f}));
  for (float x : {-0.25f, 0.05f, 0.35f})
    s.detail(stroke({{x - 0.08f, -0.8f}, {x + 0.08f, -0.56f}}, 0.05f, rgb(200, 60, 70)));
  knot(s, cuff, -1.0f);
  s.layer();
  s.set_ink(darker(red, 0.5f));
  shine(s, {0.06f, 0.28f}, 0.75f, 0.55f);
}

void alarm_clock(Sketch& s) {
  const Color rim = rgb(240, 72, 72), bell = rgb(255, 200, 50), dial = rgb(255, 253, 245);
  s.set_ink(darker(bell, 0.5f));
  // Bells and feet come before the rim's layer, so the rim covers their inner ends and they keep
  // an ink made from the bell colour.
  s.body(circle(0.55f, bell, {-0.55f, 0.78f}));
  s.body(circle(0.55f, bell, {0.55f, 0.78f}));
  s.body(box({0.18f, 0.5f}, 0.06f, darker(rim, 0.3f), {-0.5f, -0.8f}, 30));
  s.body(box({0.18f, 0.5f}, 0.06f, darker(rim, 0.3f), {0.5f, -0.8f}, -30));
  s.layer();
  s.set_ink(darker(rim, 0.5f));
  lit(s.body(circle(1.68f, rim, {0, 0.05f})), 0.3f);
  s.detail(circle(1.3f, dial, {0, 0.05f}));
  for (int i = 0; i < 12; ++i) {
    const float a = 30.0f * i * eng::kDeg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)};
    // The hour marks run from 0.5 to 0.58 from the centre, inside the dial's radius of 0.65. The
    // 0.05 is the clock's own centre height.
    s.detail(stroke({{d.x * 0.5f, 0.05f + d.y * 0.5f}, {d.x * 0.58f, 0.05f + d.y * 0.58f}}, 0.05f,
                    kEye));
  }
  s.detail(stroke({{0, 0.05f}, {0, 0.45f}}, 0.07f, kEye));
  s.detail(stroke({{0, 0.05f}, {0.3f, -0.1f}}, 0.07f, kEye));
  // Added after the hands to cover the point where they meet.
  s.detail(circle(0.12f, rim, {0, 0.05f}));
  shine(s, {0, 0.05f}, 0.8f, 0.35f);
}

void cloud(Sketch& s) {
  const Color white = rgb(255, 255, 255);
  // White on a light background would lose its edge without a distinct ink, so the four
  // overlapping puffs get a blue one around their joint outline.
  s.set_ink(rgb(140, 175, 230));
  s.body(circle(0.95f, white, {-0.55f, -0.1f}));
  s.body(circle(1.2f, white, {0.0f, 0.28f}));
  s.body(circle(0.9f, white, {0.55f, -0.05f}));
  s.body(ellipse({1.9f, 0.75f}, white, {0, -0.35f}));
  s.detail(ellipse({1.5f, 0.3f}, rgb(205, 225, 255, 200), {0, -0.55f}));
  face(s, {0, 0.0f}, 0.85f);
  blush(s, {0, -0.15f}, 0.48f);
  knot(s, rgb(220, 232, 255), -0.83f);
}

// A tilted ellipse ring's points, half behind the planet and half in front.
std::vector<Vec2> planet_ring(float from, float to, float tilt) {
  // 0 to 180 degrees gives the upper half of the ring and 180 to 360 the lower, before tilting.
  std::vector<Vec2> pts = ellipse_points({0, 0}, {1.22f, 0.34f}, from, to, 20);
  const float c = std::cos(tilt * eng::kDeg2Rad), sn = std::sin(tilt * eng::kDeg2Rad);
  // The turn is made about the origin and the 0.05 added afterwards, which keeps the ring centred
  // on the planet. Both new coordinates are computed from the old point before it is overwritten;
  // splitting this into two assignments would feed the new x into y.
  for (Vec2& p : pts) p = {p.x * c - p.y * sn, 0.05f + p.x * sn + p.y * c};
  return pts;
}

// Three layers make the ring pass around the planet: its upper half, the ball over it, then its
// lower half on top. Both halves must use the same tilt and thickness, as their ends meet at
// either side of the ball.
void planet(Sketch& s) {
  const Color body_c = rgb(250, 150, 70), ring_c = rgb(255, 226, 150);
  s.set_ink(darker(ring_c, 0.5f));
  s.body(stroke(planet_ring(0, 180, -16), 0.15f, ring_c));
  s.layer();
  s.set_ink(darker(body_c, 0.5f));
  lit(s.body(circle(1.48f, body_c, {0, 0.05f})), 0.3f);
  knot(s, body_c, -0.85f);
  s.detail(ellipse({1.2f, 0.16f}, darker(body_c, 0.12f).with_alpha(0.7f), {0, 0.35f}));
  s.detail(ellipse({1.3f, 0.2f}, lighter(body_c, 0.3f).with_alpha(0.7f), {0, -0.2f}));
  shine(s, {0, 0.05f}, 0.7f, 0.45f);
  s.layer();
  s.set_ink(darker(ring_c, 0.5f));
  s.body(stroke(planet_ring(180, 360, -16), 0.15f, ring_c));
}

void green_planet(Sketch& s) {
  const Color land = rgb(96, 210, 90), sea = rgb(60, 175, 200), moon = rgb(215, 220, 235);
  s.set_ink(darker(land, 0.55f));
  lit(s.body(circle(1.6f, land, {-0.05f, 0.0f})), 0.3f);
  knot(s, land, -0.9f);
  s.detail(ellipse({0.55f, 0.4f}, sea, {-0.35f, 0.25f}, 20));
  s.detail(ellipse({0.42f, 0.55f}, sea, {0.38f, -0.22f}, -15));
  s.detail(ellipse({0.3f, 0.2f}, sea, {-0.3f, -0.42f}));
  s.detail(ellipse({0.3f, 0.22f}, darker(land, 0.2f), {0.25f, 0.4f}));
  s.detail(ellipse({0.55f, 0.12f}, Color{1, 1, 1, 0.75f}, {0.1f, 0.45f}, -10));
  shine(s, {-0.05f, 0.0f}, 0.78f, 0.45f);
  s.layer();
  s.set_ink(darker(moon, 0.45f));
  // The moon stands clear of the planet: the centres are about 1.10 apart and the radii add up to
  // 1.01. Its layer is there for the grey ink, not to cover anything.
  lit(s.body(circle(0.42f, moon, {0.78f, 0.72f})), 0.3f);
  s.detail(circle(0.1f, darker(moon, 0.2f), {0.72f, 0.68f}));
}

// The plain balloons, kinds 0 to 3; the fourth is dotted.
const Color kPlainColours[4] = {rgb(240, 62, 78), rgb(58, 150, 245), rgb(86, 206, 110),
                                rgb(255, 120, 190)};
constexpr int kDottedKind = 3;

// Added after plain(), so the dots lie over its shine. Their places are chosen by hand, and each
// dot is wholly inside the 1.7 by 1.95 body.
void dots(Sketch& s) {
  for (Vec2 at : {Vec2{0.35f, 0.5f}, Vec2{-0.1f, -0.35f}, Vec2{0.45f, -0.25f}, Vec2{-0.5f, 0.0f},
                  Vec2{0.05f, 0.2f}})
    s.detail(circle(0.24f, Color{1, 1, 1, 0.85f}, at));
}

// The drawn balloons, in collection order from kind 4, each with the ink of its outline where
// the plain one's (its first colour darkened) would not suit it.
struct DrawnBalloon {
  // Adds the model's parts to a sketch whose ink is already set; it may still replace that ink
  // before its first layer ends.
  void (*draw)(Sketch&);
  // Empty means that draw_balloon keeps its default. Eggplant and flower start with that default,
  // while the other models without an entry set an ink themselves.
  std::optional<Color> ink;
};
// Must equal the number of plain kinds, since it is subtracted from the kind to get the index into
// kDrawn.
constexpr int kFirstDrawn = 4;
// The position is the kind minus 4. These 18 entries and the 4 plain balloons make up the 22 of
// kBalloonKinds, so a new model also needs a higher count and a name at the same place in
// kBalloonNames.
const DrawnBalloon kDrawn[] = {
    {eggplant, {}},
    {flower, {}},
    {heart, rgb(150, 30, 60)},
    {mouse, rgb(90, 94, 120)},
    {tooth, {}},
    {bee, {}},
    {chicken, {}},
    {bull, {}},
    {light_bulb, {}},
    {dollar, rgb(30, 110, 50)},
    {gamepad, rgb(50, 46, 90)},
    {gearwheel, rgb(150, 90, 10)},
    {clock_tower, {}},
    {boxing_glove, rgb(130, 20, 30)},
    {alarm_clock, {}},
    {cloud, {}},
    {planet, {}},
    {green_planet, {}},
};

}  // namespace

// Kind 20 gives index 16, the planet. Kinds below 4 take the plain model, and so does a kind
// outside the collection, such as -1 or 22, which comes out as the red balloon.
void draw_balloon(eng::ShapeRenderer& r, int kind) {
  const Color first = kind >= 0 && kind < 4 ? kPlainColours[kind] : kPlainColours[0];
  // The default ink is the plain colour halved. Drawn kinds have no plain colour and fall back to
  // the first, so theirs is a dark red of about (120, 31, 39). The sketch is never finished by a
  // call here; its last silhouette is left to the destructor.
  Sketch s(r, darker(first, 0.5f));
  const int drawn = kind - kFirstDrawn;
  if (drawn >= 0 && drawn < static_cast<int>(std::size(kDrawn))) {
    const DrawnBalloon& d = kDrawn[drawn];
    // Set before draw() runs, so that it holds for the first silhouette unless the model chooses
    // otherwise.
    if (d.ink) s.set_ink(*d.ink);
    d.draw(s);
    return;
  }
  plain(s, first);
  if (kind == kDottedKind) dots(s);
}

}  // namespace game::art
