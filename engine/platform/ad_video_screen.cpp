// Sections: the clip | icons | the overlay | update
#include "engine/platform/ad_video_screen.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace ui_ = eng::ui;

namespace {

// Builds the full-screen video overlay and keeps its readouts in step with the playing time.
// make_ad_video_screen assembles the canvas once and wires the close and click callbacks. From
// then on time arrives by two paths: the clip's sprite asks the supplied clock whenever it is
// painted, while update_ad_video_screen is handed the time and sets the ring, seconds, progress
// bar and title. The update finds its widgets by name, so the names used while building are a
// contract between the two functions. The clip is drawn purely from the time and stores no
// animation state.
const Color kNight = Color::rgba8(14, 18, 44);
const Color kGold = Color::rgba8(255, 206, 60);
const Color kInk = Color::rgba8(40, 46, 80);

// The anchor is a fraction of the parent with y pointing up, so {0, 1} is the top left corner and
// an offset of {115, -115} goes right and down from it.
ui_::Place at(Vec2 anchor, Vec2 pos, Vec2 size) {
  ui_::Place p;
  p.anchor = anchor;
  p.pos = pos;
  p.size = size;
  return p;
}

// ---------------------------------------------------------------------------------------
// The clip: a sky that warms as it plays, drifting clouds, balloons floating up, a sun.

struct Drift {
  float x;      // fraction of the width
  float phase;  // fraction of the climb
  float speed;  // climbs per second
  float size;   // fraction of the width
  Color color;
};

// Phases and speeds differ so that the balloons are spread over the height at the start and do not
// rise in step.
const Drift kBalloons[] = {
    {0.16f, 0.10f, 0.16f, 0.13f, Color::rgba8(255, 90, 110)},
    {0.38f, 0.55f, 0.12f, 0.10f, Color::rgba8(80, 170, 255)},
    {0.62f, 0.30f, 0.19f, 0.15f, Color::rgba8(255, 200, 60)},
    {0.84f, 0.75f, 0.14f, 0.11f, Color::rgba8(120, 220, 120)},
    {0.27f, 0.88f, 0.22f, 0.08f, Color::rgba8(200, 120, 255)},
    {0.72f, 0.02f, 0.10f, 0.09f, Color::rgba8(255, 140, 60)},
    {0.50f, 0.42f, 0.15f, 0.12f, Color::rgba8(255, 110, 200)},
};

// c is the middle of the body and r its half width. Parts are painted back to front: string, knot,
// dark rim, body, highlight. With r at 100 the rim has radii 104 and 117 and the body 100 and 113,
// which leaves an outline 4 wide.
void draw_balloon(Painter& p, Vec2 c, float r, Color body, Color t) {
  const Color ink = ui_::tint(kInk.with_alpha(0.85f), t);
  p.line({c.x, c.y - r * 1.05f}, {c.x + r * 0.15f, c.y - r * 2.6f}, std::max(2.0f, r * 0.05f),
         ui_::tint(Color{1, 1, 1, 0.85f}, t));
  p.fill_polygon({{c.x - r * 0.16f, c.y - r * 1.22f},
                  {c.x + r * 0.16f, c.y - r * 1.22f},
                  {c.x, c.y - r * 1.0f}},
                 ui_::tint(body, t));
  p.fill_ellipse(c, {r * 1.04f, r * 1.17f}, ink);
  const Rect box = Rect::centered(c, {r * 2, r * 2.3f});
  // The shade runs from three quarters of the colour at the bottom to a mix with 30% white at the
  // top: a channel of 0.5 goes from 0.375 to 0.65.
  p.fill_ellipse(
      c, {r, r * 1.13f},
      Paint::vertical(box, ui_::tint(Color{body.r * 0.75f, body.g * 0.75f, body.b * 0.75f, 1}, t),
                      ui_::tint(Color{body.r + (1 - body.r) * 0.3f, body.g + (1 - body.g) * 0.3f,
                                      body.b + (1 - body.b) * 0.3f, 1},
                                t)));
  p.fill_ellipse({c.x - r * 0.38f, c.y + r * 0.42f}, {r * 0.22f, r * 0.34f},
                 ui_::tint(Color{1, 1, 1, 0.55f}, t), -25);
}

void draw_cloud(Painter& p, Vec2 c, float w, Color t) {
  const Color fill = ui_::tint(Color{1, 1, 1, 0.9f}, t);
  p.fill_ellipse(c, {w * 0.5f, w * 0.2f}, fill);
  p.fill_circle({c.x - w * 0.18f, c.y + w * 0.1f}, w * 0.2f, fill);
  p.fill_circle({c.x + w * 0.12f, c.y + w * 0.14f}, w * 0.26f, fill);
}

void draw_star(Painter& p, Vec2 c, float r, Color fill) {
  Vec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    // Ten points at 36 degree steps, starting straight up; even ones lie on the outer radius and
    // odd ones on the inner radius, 0.45 of it.
    const float a = (90 + 36.0f * static_cast<float>(i)) * kDeg2Rad;
    const float k = i % 2 == 0 ? r : r * 0.45f;
    pts[i] = {c.x + std::cos(a) * k, c.y + std::sin(a) * k};
  }
  // Convex pieces: the centre pentagon and the five points.
  Vec2 inner[5];
  for (int i = 0; i < 5; ++i) inner[i] = pts[i * 2 + 1];
  p.fill_polygon(inner, 5, fill);
  // Each point is a triangle of an outer corner and its two inner neighbours. The modulo closes
  // the circle: for i = 0 the corners are 9, 0 and 1.
  for (int i = 0; i < 5; ++i)
    p.fill_polygon({pts[(i * 2 + 9) % 10], pts[i * 2], pts[i * 2 + 1]}, fill);
}

ui_::SpriteRef clip_sprite(std::function<double()> clock) {
  return ui_::make_animated_sprite("ad clip", [clock = std::move(clock)](Painter& p, const Rect& b,
                                                                         Color t) {
    // Without a clock the clip stands still at time 0.
    const float s = clock ? static_cast<float>(clock()) : 0.0f;
    // The sky takes a fixed 5 seconds to warm, whatever length the video has: at 2.5 seconds it is
    // halfway, and after 5 it stays warm.
    const float warm = std::min(1.0f, s / 5.0f);
    const Color top = lerp(Color::rgba8(90, 170, 255), Color::rgba8(150, 120, 255), warm);
    const Color bottom = lerp(Color::rgba8(190, 235, 255), Color::rgba8(255, 190, 170), warm);
    p.fill_rect(b, Paint::vertical(b, ui_::tint(bottom, t), ui_::tint(top, t)));

    // Sun with a slow glow.
    const Vec2 sun{b.x + b.w * 0.78f, b.y + b.h * 0.8f};
    const float glow = 1 + 0.06f * std::sin(s * 2.4f);
    p.fill_circle(sun, b.w * 0.2f * glow, ui_::tint(Color{1, 0.95f, 0.6f, 0.25f}, t));
    p.fill_circle(sun, b.w * 0.12f, ui_::tint(Color::rgba8(255, 226, 110), t));

    for (int i = 0; i < 4; ++i) {
      const float fi = static_cast<float>(i);
      // The centre runs from -0.2 to 1.2 of the width before it wraps, so clouds enter and leave
      // beyond the edges. Cloud 3 starts at 0.88 and, at 0.05 widths per second, stands at 1.13
      // after 5 seconds.
      const float x = std::fmod(0.15f + fi * 0.31f + s * (0.02f + 0.01f * fi), 1.4f) - 0.2f;
      draw_cloud(p, {b.x + b.w * x, b.y + b.h * (0.2f + 0.2f * fi)}, b.w * (0.32f + 0.05f * fi), t);
    }

    for (const Drift& d : kBalloons) {
      const float r = b.w * d.size * 0.5f;
      // Only the fraction of the climb counts, so a balloon starts again from below after reaching
      // the top. Phase 0.10 at speed 0.16 gives 0.9 after 5 seconds.
      const float climb = std::fmod(d.phase + s * d.speed, 1.0f);
      // The path extends 3 radii past both edges. The string hangs 2.6 radii below the centre, so
      // the whole balloon is out of view when it jumps back down.
      const float y = b.y - r * 3 + climb * (b.h + r * 6);
      // The phase also shifts the sideways sway, which keeps the balloons from swinging together.
      const float x = b.x + b.w * d.x + std::sin(s * 1.3f + d.phase * 6.28f) * b.w * 0.02f;
      draw_balloon(p, {x, y}, r, d.color, t);
    }

    // Five stars under the title, popping in one by one.
    for (int i = 0; i < 5; ++i) {
      // Star i starts growing at 0.4 + 0.25 * i seconds and takes a third of a second. The last
      // one starts at 1.4 and is full at about 1.73.
      const float k = clampf((s - 0.4f - 0.25f * static_cast<float>(i)) * 3.0f, 0, 1);
      if (k <= 0) continue;
      const Vec2 c{b.x + b.w * (0.5f + 0.11f * static_cast<float>(i - 2)), b.y + b.h * 0.47f};
      draw_star(p, c, b.w * 0.045f * k, ui_::tint(Color::rgba8(200, 130, 10), t));
      // Slightly smaller and higher than the dark star beneath, which therefore shows as an edge.
      draw_star(p, {c.x, c.y + b.w * 0.004f}, b.w * 0.04f * k, ui_::tint(kGold, t));
    }
  });
}

// ---------------------------------------------------------------------------------------
// Icons

ui_::SpriteRef cross_sprite() {
  return ui_::make_sprite("close", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.22f;
    const Color ink = ui_::tint(kInk, t);
    p.line({c.x - r, c.y - r}, {c.x + r, c.y + r}, r * 0.42f, ink);
    p.line({c.x - r, c.y + r}, {c.x + r, c.y - r}, r * 0.42f, ink);
  });
}

// Returns the text so that callers can override the shared shadow or set wrapping, as the title
// and hint do.
ui_::Text* label(Object* parent, const std::string& name, const std::string& text,
                 const ui_::Place& where, float size, Color color) {
  ui_::Text* t = ui_::make_text(parent, name, text, where, size, color);
  t->shadow_color = Color{0.05f, 0.08f, 0.2f, 0.4f};
  t->shadow_offset = {0, -5};
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The overlay

Object* make_ad_video_screen(const AdVideoScreenParts& parts) {
  ui_::Canvas* canvas = ui_::make_canvas("RewardedVideo", kAdVideoSortOrder);
  Object* root = canvas->object();
  // The overlay has to survive a scene change: if it disappeared, on_input in the ad service would
  // end the video without a reward.
  engine().dont_destroy_on_load(root);

  // Blocks every press meant for the game beneath.
  ui_::make_panel(root, "VideoBackdrop", kNight);

  ui_::Image* clip = ui_::make_image(root, "VideoScreen", ui_::Place::fill(), {1, 1, 1, 1});
  clip->sprite = clip_sprite(parts.clock);
  auto* hooks = clip->object()->add<ui_::PointerHooks>();
  // The service's hook takes no arguments, so the pointer event is dropped here. An empty callback
  // is not registered, since calling it would throw.
  if (parts.on_click) hooks->click.push_back([fn = parts.on_click](const PointerEvent&) { fn(); });

  ui_::Text* title = label(root, "VideoTitle", "UPDRAFT", at({0.5f, 0.5f}, {0, 130}, {1000, 200}),
                           150, {1, 1, 1, 1});
  title->shadow_color = Color{0.2f, 0.1f, 0.45f, 0.5f};
  title->shadow_offset = {0, -10};

  // Top bar: the seconds left in a ring, the "Ad" badge, the close button.
  ui_::Image* count = ui_::make_image(root, "VideoCountdown", at({0, 1}, {115, -115}, {130, 130}),
                                      Color{0, 0, 0, 0.3f}, ui_::ImageShape::Circle);
  // Decorations over the clip do not take presses, so a tap on them goes to the clip beneath and
  // still counts as a click.
  count->raycast_target = false;
  ui_::Image* ring = ui_::make_image(count->object(), "Ring", ui_::Place::fill(), {1, 1, 1, 1},
                                     ui_::ImageShape::Circle);
  ring->raycast_target = false;
  ring->fill_method = ui_::FillMethod::Radial;
  ring->fill_origin = ui_::FillOrigin::Top;
  // Covers all but the outer 12 units of the disc below it, so the radial fill is seen as a thin
  // ring.
  ui_::Image* hole = ui_::make_image(count->object(), "Hole", ui_::Place::fill(12),
                                     Color{0.1f, 0.12f, 0.3f, 0.9f}, ui_::ImageShape::Circle);
  hole->raycast_target = false;
  // The "5" only fills the place until the first update, which show() makes right after building.
  label(count->object(), "Seconds", "5", ui_::Place::fill(), 60, {1, 1, 1, 1});

  ui_::Image* badge = ui_::make_image(root, "AdBadge", at({0, 1}, {330, -115}, {240, 74}), kGold,
                                      ui_::ImageShape::RoundedRect);
  // Half the height of 74, which makes the ends fully round; the progress bar does the same with
  // 13 of 26.
  badge->corner_radius = 37;
  badge->raycast_target = false;
  ui_::make_text(badge->object(), "Text", parts.badge, ui_::Place::fill(), 40, kInk);

  ui_::Image* close = ui_::make_image(root, "CloseVideo", at({1, 1}, {-115, -115}, {130, 130}),
                                      Color{1, 1, 1, 0.92f}, ui_::ImageShape::Circle);
  close->outline_color = Color{0.1f, 0.12f, 0.3f, 0.35f};
  close->outline_width = 6;
  ui_::Image* cross = ui_::make_image(close->object(), "Cross", ui_::Place::fill(), {1, 1, 1, 1});
  cross->sprite = cross_sprite();
  // The cross lies over the button's circle and must let the press through to it.
  cross->raycast_target = false;
  auto* button = close->object()->add<ui_::Button>();
  if (parts.on_close) button->on_click.push_back(parts.on_close);

  // Bottom: the hint and the progress bar.
  // On a dark pill: the sky behind it is pale by the end of the clip.
  ui_::Image* pill =
      ui_::make_image(root, "VideoHintBack", at({0.5f, 0}, {0, 190}, {1000, 140}),
                      Color{0.05f, 0.08f, 0.25f, 0.45f}, ui_::ImageShape::RoundedRect);
  pill->corner_radius = 50;
  pill->raycast_target = false;
  ui_::Text* hint =
      label(pill->object(), "VideoHint", parts.hint, ui_::Place::fill(20), 42, {1, 1, 1, 1});
  hint->wrap = true;  // two lines where the language needs them
  ui_::Image* track = ui_::make_image(root, "VideoProgress", at({0.5f, 0}, {0, 90}, {960, 26}),
                                      Color{1, 1, 1, 0.35f}, ui_::ImageShape::RoundedRect);
  track->corner_radius = 13;
  track->raycast_target = false;
  ui_::Image* fill = ui_::make_image(track->object(), "Fill", ui_::Place::fill(), kGold,
                                     ui_::ImageShape::RoundedRect);
  fill->corner_radius = 13;
  fill->raycast_target = false;
  fill->fill_method = ui_::FillMethod::Horizontal;
  fill->fill_amount = 0;
  return root;
}

// ---------------------------------------------------------------------------------------
// Update

void update_ad_video_screen(Object* root, double time, double length) {
  if (!root) return;
  const double left = std::max(0.0, length - time);
  // A length of 0 or less counts as finished, which avoids dividing by zero. At 2 of 5 seconds,
  // done is 0.4, so the ring is 0.6 full.
  const float done = length > 0 ? static_cast<float>(std::min(1.0, time / length)) : 1.0f;
  // Paths must match the names given in make_ad_video_screen. A child or component that is not
  // found is skipped silently, so a renamed widget would just stop changing.
  if (Object* o = root->find_child("VideoCountdown/Ring"))
    if (auto* img = o->get<ui_::Image>()) img->set_fill_amount(1 - done);
  if (Object* o = root->find_child("VideoCountdown/Seconds"))
    if (auto* t = o->get<ui_::Text>()) {
      // Rounds up, so 0.2 seconds left still reads 1 and 0 appears only at the end. The small
      // subtraction absorbs rounding noise: 3.0000001 reads 3, not 4.
      std::string secs = std::to_string(static_cast<int>(std::ceil(left - 1e-6)));
      // Assigned only when the number changes, about once a second, instead of at every update.
      if (t->text != secs) t->text = std::move(secs);
    }
  if (Object* o = root->find_child("VideoProgress/Fill"))
    if (auto* img = o->get<ui_::Image>()) img->set_fill_amount(done);
  if (Object* o = root->find_child("VideoTitle")) {
    // The title pulses between 0.95 and 1.05 of its size, starting from exactly 1 at time 0.
    const float k = 1 + 0.05f * std::sin(static_cast<float>(time) * 3.2f);
    o->set_local_scale({k, k, 1});
  }
}

}  // namespace eng
