#include "game/levels/LMTutorScript.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/ui/rect.h"

namespace {

// The tap effect plays once and is gone.
constexpr float kTapLife = 0.6f;

}  // namespace

void LMTutorScript::start() { start_routine(Hint()); }

void LMTutorScript::show(int picture) {
  state_ = picture;
  if (auto* img = get_component<eng::ui::Image>()) img->sprite = fingState[picture];
}

// A copy of the tap effect where the fingertip is, a third of its size.
void LMTutorScript::press() {
  const eng::Object* tmpl = toolAdded.get();
  if (!tmpl) return;
  eng::Object* tap = eng::engine().instantiate(tmpl, object()->parent());
  if (!tap) return;
  if (auto* r = tap->get<eng::ui::UIRect>())
    if (const auto* finger = get_component<eng::ui::UIRect>())
      r->set_anchored_position(finger->anchored_position());
  tap->set_local_rotation(eng::Quat::identity());
  tap->set_local_scale({0.3f, 0.3f, 0.3f});
  tap->set_active(true);
  eng::engine().destroy(tap, kTapLife);
}

eng::Routine LMTutorScript::Hint() {
  auto* anim = get_component<eng::Animation>();
  co_await eng::wait_seconds(animPlayTime);
  show(1);
  press();
  if (anim) anim->play();
  co_await eng::wait_seconds(upTime);
  for (;;) {
    show(0);
    if (anim) anim->stop();
    co_await eng::wait_seconds(delay);
    // Back to where the swipe begins.
    if (anim) anim->play();
    co_await eng::wait_seconds(0.05);
    if (anim) anim->stop();
    show(0);
    co_await eng::wait_seconds(1);
    if (anim) anim->play();
    show(1);
    press();
    co_await eng::wait_seconds(upTime);
  }
}
