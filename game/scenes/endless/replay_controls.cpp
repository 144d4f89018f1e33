// Sections: pictures | the finger trail | the controls | layout and parts | the builder
#include "game/scenes/endless/replay_controls.h"

#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/lang/ReplayTexts.h"
#include "game/replay/replay_run.h"
#include "game/scenes/kit/widgets.h"

namespace game::endless {

using eng::Color;
using eng::Object;
using eng::Rect;
using eng::Vec2;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// Over the run screen and its panels, under a video's own screen.
constexpr int kControlsOrder = 50;

// ---------------------------------------------------------------------------------------
// Pictures

ui::SpriteRef play_icon() {
  return ui::make_sprite("replay play", [](eng::Painter& p, const Rect& b, Color t) {
    const float s = std::min(b.w, b.h);
    const Vec2 c = b.center();
    p.fill_polygon({{c.x - s * 0.22f, c.y - s * 0.3f},
                    {c.x + s * 0.32f, c.y},
                    {c.x - s * 0.22f, c.y + s * 0.3f}},
                   ui::tint(Color{1, 1, 1, 1}, t));
  });
}

ui::SpriteRef pause_glyph() {
  return ui::make_sprite("replay pause", [](eng::Painter& p, const Rect& b, Color t) {
    const float s = std::min(b.w, b.h);
    const Vec2 c = b.center();
    for (float dx : {-0.16f, 0.16f})
      p.fill_rounded_rect(Rect{c.x + s * dx - s * 0.08f, c.y - s * 0.26f, s * 0.16f, s * 0.52f},
                          s * 0.05f, ui::tint(Color{1, 1, 1, 1}, t));
  });
}

// ---------------------------------------------------------------------------------------
// The finger trail: where the recorded finger went in the last few frames, fading, and a
// ring where it is.

class FingerTrail : public eng::Behaviour<FingerTrail>, public ui::Graphic {
 public:
  static constexpr int kPoints = 14;

  void late_update(float) override {
    float x = 0, y = 0;
    if (replay::replay_finger(&x, &y)) {
      if (count_ == 0 || points_[(head_ + kPoints - 1) % kPoints] != Vec2{x, y}) {
        points_[head_] = {x, y};
        head_ = (head_ + 1) % kPoints;
        count_ = std::min(count_ + 1, kPoints);
      }
      down_ = true;
    } else if (count_ > 0) {
      // Lifted: the trail shrinks away from its tail.
      --count_;
      down_ = false;
    }
  }

  void draw_graphic(eng::Painter& p, const Rect&, float alpha) override {
    if (count_ == 0) return;
    const eng::Screen& sc = eng::screen();
    p.push_transform();
    p.reset_transform();
    const eng::ScreenFit f = eng::screen_fit(p.width(), p.height());
    p.translate({f.ox, f.oy});
    p.scale(Vec2{f.sx, f.sy});
    const float unit = static_cast<float>(std::min(sc.width, sc.height)) / 1080.0f;
    Vec2 prev{};
    for (int i = 0; i < count_; ++i) {
      const Vec2 pt = points_[(head_ + kPoints - count_ + i) % kPoints];
      const float k = static_cast<float>(i + 1) / static_cast<float>(count_);
      if (i > 0) p.line(prev, pt, (8 + 18 * k) * unit, Color{1, 1, 1, 0.55f * k * alpha});
      prev = pt;
    }
    if (down_) {
      p.fill_circle(prev, 34 * unit, Color{1, 1, 1, 0.35f * alpha});
      p.stroke_circle(prev, 34 * unit, 6 * unit, Color::rgba8(255, 110, 120, 230 * alpha));
    }
    p.pop_transform();
  }
  bool is_raycast_target() const override { return false; }

 private:
  std::array<Vec2, kPoints> points_{};
  int head_ = 0, count_ = 0;
  bool down_ = false;
};

// ---------------------------------------------------------------------------------------
// The controls: their state follows the playback each frame; the viewer's touches come
// through the player, never as touches of the run.

class ReplayControls : public eng::Behaviour<ReplayControls> {
 public:
  eng::Ref<ui::Image> progress;
  eng::Ref<ui::Image> pauseIcon;
  eng::Ref<ui::Text> speedText;
  eng::Ref<ui::Text> title;
  eng::Ref<ui::Text> endText;
  eng::ObjectRef endPanel;
  std::array<eng::ObjectRef, 4> buttons;  // leave, pause, speed, share
  ui::SpriteRef pauseSprite, playSprite;

  void start() override {
    const eng::Ref<ReplayControls> ref = this;
    replay::set_viewer_input(
        [ref](const eng::QueuedInput& q) {
          if (ReplayControls* c = ref.get()) c->viewer(q);
        },
        [ref] {
          if (ReplayControls* c = ref.get()) c->refresh();
        });
    refresh();
  }
  void late_update(float) override { refresh(); }

  void refresh() {
    const replay::Playback& pb = replay::playback();
    if (ui::Image* bar = progress.get())
      bar->set_fill_amount(pb.frames ? static_cast<float>(pb.frame) / static_cast<float>(pb.frames)
                                     : 0.0f);
    if (ui::Image* icon = pauseIcon.get())
      icon->sprite = pb.paused || pb.finished ? playSprite : pauseSprite;
    if (ui::Text* t = speedText.get()) t->text = std::to_string(pb.speed) + "\xC3\x97";
    if (ui::Text* t = title.get()) t->text = replay_texts::text(replay_texts::Replay);
    if (Object* end = endPanel.get()) {
      end->set_active(pb.finished);
      if (ui::Text* t = endText.get())
        t->text = replay_texts::text(pb.same() ? replay_texts::Over : replay_texts::Differs);
    }
  }

  void activate(int which) {
    const replay::Playback& pb = replay::playback();
    switch (which) {
      case 0:
        replay::leave();
        break;
      case 1:
        if (pb.finished)
          replay::watch_again();
        else
          replay::set_paused(!pb.paused);
        break;
      case 2:
        replay::set_speed(pb.speed == 1 ? 2 : pb.speed == 2 ? 4 : 1);
        break;
      case 3:
        replay::share_watched();
        break;
      default:
        break;
    }
    refresh();
  }

  void viewer(const eng::QueuedInput& q) {
    switch (q.kind) {
      case eng::QueuedInput::Press:
        pressed_ = under(q.pos);
        break;
      case eng::QueuedInput::Release:
        if (pressed_ >= 0 && under(q.pos) == pressed_) activate(pressed_);
        pressed_ = -1;
        break;
      case eng::QueuedInput::Click:
        for (int i = 0; i < 4; ++i)
          if (Object* b = buttons[static_cast<size_t>(i)].get(); b && b->name == q.name)
            activate(i);
        break;
      default:
        break;
    }
  }

 private:
  int under(Vec2 screen) const {
    for (int i = 0; i < 4; ++i) {
      Object* b = buttons[static_cast<size_t>(i)].get();
      ui::UIRect* r = b ? b->get<ui::UIRect>() : nullptr;
      if (r && b->active_in_hierarchy() && r->contains_screen_point(screen)) return i;
    }
    return -1;
  }
  int pressed_ = -1;
};

// Nothing here is hit by a touch of the run.
void untouchable(Object* root) {
  for (ui::Image* img : root->get_all_in_children<ui::Image>(true)) img->raycast_target = false;
  for (ui::Text* t : root->get_all_in_children<ui::Text>(true)) t->raycast_target = false;
}

// ---------------------------------------------------------------------------------------
// Layout: the bar along the safe area's bottom, its title at its top-left, the round
// buttons from its top-right, the progress along its bottom; the end line above it.

struct ReplayLayout {
  static constexpr ui::Place kBar = at({0.5f, 0}, {0, 30}, {1000, 230}, {0.5f, 0});
  static constexpr float kBarCorner = 60;
  static constexpr ui::Place kDot = at({0, 1}, {70, -52}, {30, 30});
  static constexpr ui::Place kTitle = at({0, 1}, {100, -52}, {210, 60}, {0, 0.5f});
  static constexpr ui::Place kProgress = at({0.5f, 0}, {0, 40}, {900, 26}, {0.5f, 0});
  // The round buttons, right to left: leave, pause, speed.
  static constexpr float kButtonsDown = -92, kFirstButtonX = -100, kButtonStep = -140;
  static constexpr Vec2 kButton{120, 120};
  static constexpr ui::Place kSpeedText = at({0.5f, 0.5f}, {0, 0}, {110, 80});
  static constexpr ui::Place kShare = at({0, 1}, {320, -92}, {220, 90}, {0, 0.5f});
  static constexpr float kShareFont = 38;
  static constexpr ui::Place kEnd = at({0.5f, 0}, {0, 290}, {1000, 90}, {0.5f, 0});
};
using L = ReplayLayout;

// Round button `slot` from the bar's top-right.
ui::Button* bar_button(Object* bar, const char* name, int slot, Color colour, ui::SpriteRef icon) {
  const float x = L::kFirstButtonX + L::kButtonStep * static_cast<float>(slot);
  return round_button(bar, name, at({1, 1}, {x, L::kButtonsDown}, L::kButton), colour,
                      std::move(icon), [] {});
}

// The finger trail over the whole screen.
void finger_trail(Object* root) {
  Object* trail = eng::engine().create_object("FingerTrail", root);
  ui::apply_place(trail->add<ui::UIRect>(), ui::Place::fill());
  trail->add<FingerTrail>();
}

// The title, a red dot before it, as a recording shows.
void bar_title(Object* bar, ReplayControls* controls) {
  deco(bar, "ReplayDot", L::kDot, Color::rgba8(255, 70, 80), ui::ImageShape::Circle);
  ui::Text* title =
      label(bar, "ReplayTitle", replay_texts::text(replay_texts::Replay), L::kTitle, kFontSmall);
  title->halign = eng::HAlign::Left;
  controls->title = title;
}

// Leave, pause, speed and, where a replay can go out as a link (the browser), share.
std::array<ui::Button*, 4> bar_buttons(Object* bar, ReplayControls* controls) {
  ui::Button* leave = bar_button(bar, "ReplayLeave", 0, kBlue, close_icon());
  ui::Button* pause = bar_button(bar, "ReplayPause", 1, kOrange, pause_glyph());
  ui::Button* speed = bar_button(bar, "ReplaySpeed", 2, Color::rgba8(120, 90, 220), nullptr);
  if (Object* icon = speed->object()->find_child("Icon"))
    icon->get<ui::Image>()->color = {1, 1, 1, 0};
  controls->speedText =
      label(speed->object(), "ReplaySpeedText", "1\xC3\x97", L::kSpeedText, kFontSmall);
  ui::Button* share = pill_button(
      bar, "ReplayShare", replay_texts::text(replay_texts::Share), L::kShare,
      Color::rgba8(70, 200, 110), [] {}, L::kShareFont);
  share->object()->set_active(replay::can_share());
  controls->buttons = {leave->object(), pause->object(), speed->object(), share->object()};
  if (Object* icon = pause->object()->find_child("Icon"))
    controls->pauseIcon = icon->get<ui::Image>();
  controls->pauseSprite = pause_glyph();
  controls->playSprite = play_icon();
  return {leave, pause, speed, share};
}

// The end: said over the bar once every recorded frame has run.
void end_line(Object* safe, ReplayControls* controls) {
  Object* end = label(safe, "ReplayEnd", "", L::kEnd, kFontBody)->object();
  controls->endText = end->get<ui::Text>();
  controls->endPanel = end;
  end->set_active(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The builder

void build_replay_controls() {
  if (!replay::watching()) return;
  ui::Canvas* canvas = ui::make_canvas("ReplayScreen", kControlsOrder);
  Object* root = canvas->object();
  finger_trail(root);

  Object* safe = safe_area(root, "ReplaySafeArea")->object();
  ui::Image* bar = deco(safe, "ReplayBar", L::kBar, Color{0.05f, 0.06f, 0.18f, 0.62f});
  bar->corner_radius = L::kBarCorner;
  auto* controls = root->add<ReplayControls>();
  bar_title(bar->object(), controls);
  // Progress along the bottom of the bar.
  controls->progress =
      widgets::bar(bar->object(), "ReplayProgress", "ReplayProgressFill", L::kProgress, BarStyle{});
  const std::array<ui::Button*, 4> buttons = bar_buttons(bar->object(), controls);
  end_line(safe, controls);

  untouchable(root);
  // The viewer's touches are handled by the controls themselves: the buttons only show.
  for (ui::Button* btn : buttons) btn->interactable = false;
}

}  // namespace game::endless
