// Sections: the clip | icons | the overlay | update
#include "engine/platform/ad_video_screen.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace ui_ = eng::ui;

namespace {

const Color kNight = Color::rgba8(14, 18, 44);
const Color kGold = Color::rgba8(255, 206, 60);
const Color kInk = Color::rgba8(40, 46, 80);

// Anchors are fractions of the parent with y pointing up: {0, 1} with pos {115, -115} lands right
// of and below the top-left corner. Fields of Place not set here keep their defaults.
ui_::Place at(Vec2 anchor, Vec2 pos, Vec2 size) {
  ui_::Place p;
  p.anchor = anchor;
  p.pos = pos;
  p.size = size;
  return p;
}

// ---------------------------------------------------------------------------------------
// The clip

ui_::SpriteRef clip_sprite(std::function<double()> clock, AdVideoArt::Draw draw) {
  // With no draw function the clip gets a null sprite. A missing clock is milder: the picture is
  // still drawn, at 0 seconds.
  if (!draw) return nullptr;
  // The lambda owns its copies of both functions, so the AdVideoScreenParts may go away once the
  // overlay is built. Whatever those functions refer to must outlive the sprite, because the clock
  // is read at each draw.
  return ui_::make_animated_sprite("ad clip", [clock = std::move(clock), draw = std::move(draw)](
                                                  Painter& p, const Rect& b, Color t) {
    draw(p, b, t, clock ? static_cast<float>(clock()) : 0.0f);
  });
}

// ---------------------------------------------------------------------------------------
// Icons

ui_::SpriteRef cross_sprite() {
  return ui_::make_sprite("close", [](Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    // Scaled from the shorter side, so the cross keeps its shape in any box: at 130 × 130, r is
    // 28.6 and the strokes are about 12 thick.
    const float r = std::min(b.w, b.h) * 0.22f;
    const Color ink = ui_::tint(kInk, t);
    p.line({c.x - r, c.y - r}, {c.x + r, c.y + r}, r * 0.42f, ink);
    p.line({c.x - r, c.y + r}, {c.x + r, c.y - r}, r * 0.42f, ink);
  });
}

// Returns the text so that a caller can replace the default shadow, as the title does.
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

namespace {

// The clip itself, over a backdrop that blocks every press meant for the game beneath.
void add_clip(Object* root, const AdVideoScreenParts& parts) {
  ui_::make_panel(root, "VideoBackdrop", kNight);

  ui_::Image* clip = ui_::make_image(root, "VideoScreen", ui_::Place::fill(), {1, 1, 1, 1});
  clip->sprite = clip_sprite(parts.clock, parts.art.draw);
  auto* hooks = clip->object()->add<ui_::PointerHooks>();
  // An empty handler is left out because calling an empty std::function throws.
  if (parts.on_click) hooks->click.push_back([fn = parts.on_click](const PointerEvent&) { fn(); });

  ui_::Text* title = label(root, "VideoTitle", parts.art.title,
                           at({0.5f, 0.5f}, {0, 130}, {1000, 200}), 150, {1, 1, 1, 1});
  title->shadow_color = Color{0.2f, 0.1f, 0.45f, 0.5f};
  title->shadow_offset = {0, -10};
}

// The seconds left, in a ring that empties.
void add_countdown(Object* root) {
  // update_ad_video_screen finds the ring and the number by the paths "VideoCountdown/Ring" and
  // "VideoCountdown/Seconds". Renaming or moving either one stops its updates without an error.
  ui_::Image* count = ui_::make_image(root, "VideoCountdown", at({0, 1}, {115, -115}, {130, 130}),
                                      Color{0, 0, 0, 0.3f}, ui_::ImageShape::Circle);
  count->raycast_target = false;
  ui_::Image* ring = ui_::make_image(count->object(), "Ring", ui_::Place::fill(), {1, 1, 1, 1},
                                     ui_::ImageShape::Circle);
  ring->raycast_target = false;
  ring->fill_method = ui_::FillMethod::Radial;
  ring->fill_origin = ui_::FillOrigin::Top;
  // Covers the middle of the full disc below it, so only a 12-unit rim shows as the ring.
  ui_::Image* hole = ui_::make_image(count->object(), "Hole", ui_::Place::fill(12),
                                     Color{0.1f, 0.12f, 0.3f, 0.9f}, ui_::ImageShape::Circle);
  hole->raycast_target = false;
  // A placeholder until the first update writes the real count.
  label(count->object(), "Seconds", "5", ui_::Place::fill(), 60, {1, 1, 1, 1});
}

void add_badge(Object* root, const std::string& text) {
  ui_::Image* badge = ui_::make_image(root, "AdBadge", at({0, 1}, {330, -115}, {240, 74}), kGold,
                                      ui_::ImageShape::RoundedRect);
  // Half the height of 74, which makes the ends full half circles.
  badge->corner_radius = 37;
  badge->raycast_target = false;
  ui_::make_text(badge->object(), "Text", text, ui_::Place::fill(), 40, kInk);
}

void add_close_button(Object* root, const std::function<void()>& on_close) {
  ui_::Image* close = ui_::make_image(root, "CloseVideo", at({1, 1}, {-115, -115}, {130, 130}),
                                      Color{1, 1, 1, 0.92f}, ui_::ImageShape::Circle);
  close->outline_color = Color{0.1f, 0.12f, 0.3f, 0.35f};
  close->outline_width = 6;
  ui_::Image* cross = ui_::make_image(close->object(), "Cross", ui_::Place::fill(), {1, 1, 1, 1});
  cross->sprite = cross_sprite();
  // The press has to land on the disc, which carries the Button, and not on the cross drawn over
  // it.
  cross->raycast_target = false;
  auto* button = close->object()->add<ui_::Button>();
  // A press only runs this callback; taking the overlay down is left to the caller.
  if (on_close) button->on_click.push_back(on_close);
}

// On a dark pill: the sky behind it is pale by the end of the clip.
void add_hint(Object* root, const std::string& text) {
  ui_::Image* pill =
      ui_::make_image(root, "VideoHintBack", at({0.5f, 0}, {0, 190}, {1000, 140}),
                      Color{0.05f, 0.08f, 0.25f, 0.45f}, ui_::ImageShape::RoundedRect);
  pill->corner_radius = 50;
  pill->raycast_target = false;
  ui_::Text* hint =
      label(pill->object(), "VideoHint", text, ui_::Place::fill(20), 42, {1, 1, 1, 1});
  hint->wrap = true;  // two lines where the language needs them
}

void add_progress_bar(Object* root) {
  ui_::Image* track = ui_::make_image(root, "VideoProgress", at({0.5f, 0}, {0, 90}, {960, 26}),
                                      Color{1, 1, 1, 0.35f}, ui_::ImageShape::RoundedRect);
  track->corner_radius = 13;
  track->raycast_target = false;
  ui_::Image* fill = ui_::make_image(track->object(), "Fill", ui_::Place::fill(), kGold,
                                     ui_::ImageShape::RoundedRect);
  fill->corner_radius = 13;
  fill->raycast_target = false;
  fill->fill_method = ui_::FillMethod::Horizontal;
  // Empty until update_ad_video_screen, which looks for "VideoProgress/Fill", sets the share
  // played.
  fill->fill_amount = 0;
}

}  // namespace

Object* make_ad_video_screen(const AdVideoScreenParts& parts) {
  ui_::Canvas* canvas = ui_::make_canvas("RewardedVideo", kAdVideoSortOrder);
  Object* root = canvas->object();
  // Scene loads leave the overlay alone, so whoever holds the returned root must remove it.
  engine().dont_destroy_on_load(root);
  // The clip goes in first so that the controls added after it lie on top.
  add_clip(root, parts);
  // Top bar: the seconds left, the "Ad" badge, the close button.
  add_countdown(root);
  add_badge(root, parts.badge);
  add_close_button(root, parts.on_close);
  // Bottom: the hint and the progress bar.
  add_hint(root, parts.hint);
  add_progress_bar(root);
  return root;
}

// ---------------------------------------------------------------------------------------
// Update

void update_ad_video_screen(Object* root, double time, double length) {
  // A null root is ignored, so callers may update with no overlay up.
  if (!root) return;
  const double left = std::max(0.0, length - time);
  // A zero or negative length counts as finished, which also avoids the division. At 3 of 15
  // seconds done is 0.2: the bar is a fifth full and the ring has 0.8 left.
  const float done = length > 0 ? static_cast<float>(std::min(1.0, time / length)) : 1.0f;
  if (Object* o = root->find_child("VideoCountdown/Ring"))
    if (auto* img = o->get<ui_::Image>()) img->set_fill_amount(1 - done);
  if (Object* o = root->find_child("VideoCountdown/Seconds"))
    if (auto* t = o->get<ui_::Text>()) {
      // Rounded up, so 4.2 seconds left reads "5" and "0" appears only at the end. The small
      // subtraction absorbs floating-point error: 5.0000001 left still reads "5", not "6".
      std::string secs = std::to_string(static_cast<int>(std::ceil(left - 1e-6)));
      if (t->text != secs) t->text = std::move(secs);
    }
  if (Object* o = root->find_child("VideoProgress/Fill"))
    if (auto* img = o->get<ui_::Image>()) img->set_fill_amount(done);
  if (Object* o = root->find_child("VideoTitle")) {
    // Swings the scale between 0.95 and 1.05 about every two seconds (2π / 3.2). It depends on
    // `time` alone, so the title holds still whenever the clip's time does.
    const float k = 1 + 0.05f * std::sin(static_cast<float>(time) * 3.2f);
    o->set_local_scale({k, k, 1});
  }
}

}  // namespace eng
