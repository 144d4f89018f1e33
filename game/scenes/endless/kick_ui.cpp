// Sections: the prompt | the trail | the scene
#include "game/scenes/endless/kick_ui.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/shape.h"
#include "game/endless/BallDragScript.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/render_orders.h"
#include "game/scenes/kit/widgets.h"

namespace game::endless {

using eng::Object;
using eng::Vec2;
using eng::Vec3;
namespace ui = eng::ui;

namespace {

using kit::child;
using kit::kOrderPrompt;
using kit::renderer;
using widgets::kGold;
using widgets::kInk;

// ---------------------------------------------------------------------------------------
// The prompt: a hand pressing the balloon's lower side and pulling down before it lets go,
// with two chevrons beside it showing the way to pull. The prompt stands in front of the
// play plane, so its local heights read about a tenth larger on screen.

void draw_hand(eng::ShapeRenderer& r) {
  art::Sketch s(r, kInk);
  // A round mitten with the pointing finger up, pressing the balloon.
  s.body(art::box({0.34f, 0.9f}, 0.17f, art::rgb(255, 255, 255), {0, 0.42f}));
  art::lit(s.body(art::circle(0.95f, art::rgb(255, 255, 255), {0.06f, -0.12f})), 0.2f);
  s.body(art::box({0.3f, 0.5f}, 0.15f, art::rgb(255, 255, 255), {0.42f, -0.02f}, -35));
  s.detail(art::ellipse({0.18f, 0.1f}, art::rgb(255, 200, 210, 200), {0, 0.78f}));
}

Object* make_kick_tutor() {
  Object* tutor = eng::engine().create_object("KickTutor");
  tutor->set_position({0, -3.55f, -5});

  Object* chevrons = child(tutor, "Chevrons", {1.6f, 2.7f, 0});
  auto* ch = renderer(chevrons, kOrderPrompt);
  for (int i = 0; i < 2; ++i) {
    const float y = -0.5f * static_cast<float>(i);
    ch->line({{-0.4f, y + 0.22f}, {0, y - 0.18f}, {0.4f, y + 0.22f}}, 0.18f, kGold);
  }
  auto* blink = chevrons->add<eng::Animation>();
  blink->add_clip("chevrons", 1.6f, eng::WrapMode::Loop)
      .alpha({{0, 0.35f}, {0.6f, 1}, {1.2f, 0.35f}, {1.6f, 0.35f}});
  blink->play_automatically = true;

  // The finger's tip rests on the balloon's lower right, clear of its string.
  Object* hand = child(tutor, "Hand", {0.45f, 2.75f, 0});
  draw_hand(*renderer(hand, kOrderPrompt + 1));
  auto* pull = hand->add<eng::Animation>();
  // Down slowly, a moment held, then the snap back of the release.
  pull->add_clip("pull", 1.6f, eng::WrapMode::Loop)
      .offset({{0, {0, 0, 0}},
               {0.8f, {0, -1.4f, 0}, eng::Ease::InOut},
               {1.2f, {0, -1.4f, 0}},
               {1.32f, {0, 0, 0}, eng::Ease::Out},
               {1.6f, {0, 0, 0}}});
  pull->play_automatically = true;
  return tutor;
}

// ---------------------------------------------------------------------------------------
// The trail: point 0 where the pull began, point 6 under the finger, five between.

Object* make_drag_points() {
  Object* trail = eng::engine().create_object("DragPoints");
  for (int k = 0; k < 7; ++k) {
    Object* p = child(trail, "DragPoint" + std::to_string(k));
    auto* r = renderer(p, kOrderPrompt);
    if (k == 0) {
      r->ring(0.62f, 0.12f, art::rgb(255, 255, 255, 230));
      r->circle(0.22f, art::rgb(255, 255, 255, 230));
    } else if (k == 6) {
      r->circle(0.7f, kInk);
      r->circle(0.58f, kGold);
      r->circle(0.2f, art::rgb(255, 245, 200), {-0.1f, 0.1f});
    } else {
      const float d = 0.34f - 0.025f * static_cast<float>(k);
      r->circle(d + 0.08f, kInk.with_alpha(160 / 255.0f));
      r->circle(d, art::rgb(255, 255, 255));
    }
  }
  return trail;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The scene

ui::Text* build_kick_ui(const KickUiParts& p) {
  // Both start switched on: the balloon finds them by name, then switches them off.
  make_kick_tutor();
  make_drag_points();

  // Two lines when the language needs them, in the sky above the balloon.
  constexpr ui::Place kMessage = widgets::at({0.5f, 1}, {0, -650}, {940, 150});
  constexpr float kMessageFont = 52;
  ui::Text* message =
      widgets::label(p.canvas->object(), "DontTouchText", "", kMessage, kMessageFont, kGold);
  message->wrap = true;
  message->shadow_color = eng::Color{0.3f, 0.15f, 0, 0.6f};
  message->object()->set_active(false);

  for (int k = 0; k < p.balls->child_count(); ++k) {
    auto* kick = p.balls->child(k)->add<BallDragScript>();
    kick->dontTouchText = message;
    kick->TouchCoordCam = p.touchCamera;
    kick->kickClip = eng::clips().get("kick");
  }
  return message;
}

}  // namespace game::endless
