#include "game/endless/BallDragScript.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/endless/BallController.h"
#include "game/endless/BonusesScripts.h"
#include "game/lang/ArcadeLangSystem.h"
#include "game/state/saved_keys.h"

// ---- arm, when the balloon starts ---------------------------------------------------------

void BallDragScript::start() {
  wasKicked = false;
  kickSource = get_component<eng::AudioSource>();
  if (eng::AudioSource* s = kickSource.get()) s->volume = keys::load(keys::soundsVolume);

  kickTutor = eng::engine().find("KickTutor");
  if (eng::Object* t = kickTutor.get()) t->set_active(false);

  // Armed only with a bonus held: a flag left from a run that burst while held would
  // otherwise keep the wind off in a run that has none.
  canKick = false;
  if (BonusesScripts::BallKickBonusCount > 0) {
    rb = get_component<eng::Rigidbody>();
    if (eng::Rigidbody* body = rb.get()) body->set_kinematic(true);
    canKick = true;
    if (eng::Object* t = kickTutor.get()) {
      t->set_position({0, -3.55f, -5});
      t->set_active(true);
    }
    if (eng::ui::Text* t = dontTouchText.get())
      t->text = ArcadeLangSystem::text(3) + std::to_string(BonusesScripts::BallKickBonusCount);
    show_message(true);
  }

  dragPointParent = eng::engine().find("DragPoints");
  dragPoints.clear();
  if (eng::Object* trail = dragPointParent.get()) {
    for (const eng::ObjectRef& c : trail->children()) dragPoints.push_back(c);
    trail->set_active(false);
  }
}

// ---- the pull -------------------------------------------------------------------------------

bool BallDragScript::armed() const { return BonusesScripts::BallKickBonusCount > 0 && canKick; }

// The world point 50 pixels above the finger, at depth -5, in front of the play plane.
eng::Vec3 BallDragScript::finger_point(const eng::PointerEvent& e) const {
  const eng::Camera* cam = TouchCoordCam.get();
  if (!cam) return {0, 0, -5};
  eng::Vec3 p = cam->screen_to_world_point({e.position.x, e.position.y + 50, -5});
  p.z = -5;
  return p;
}

void BallDragScript::on_pointer_down(const eng::PointerEvent& e) {
  if (!armed()) return;
  if (eng::Object* trail = dragPointParent.get()) trail->set_active(true);
  pos1 = finger_point(e);
  if (!dragPoints.empty())
    if (eng::Object* p = dragPoints.front().get()) p->set_position(pos1);
  SpreadPoints();
  if (eng::Object* t = kickTutor.get()) t->set_active(false);
}

void BallDragScript::on_drag(const eng::PointerEvent& e) {
  if (!armed()) return;
  pos2 = finger_point(e);
  if (!dragPoints.empty())
    if (eng::Object* p = dragPoints.back().get()) p->set_position(pos2);
  SpreadPoints();
}

void BallDragScript::on_pointer_up(const eng::PointerEvent& e) {
  if (!armed()) return;
  if (eng::AudioSource* s = kickSource.get()) {
    s->clip = kickClip;
    s->play();
  }
  if (auto* motion = get_component<BallController>()) {
    motion->VelocityYLimit = 20;
    motion->VelocityXLimit = 20;
  }
  pos2 = finger_point(e);
  // The balloon flies from the release point toward the press point and beyond; the pull's
  // length counts up to 6.5.
  const eng::Vec2 d = (pos1 - pos2).xy();
  const float k = std::clamp(d.length(), -6.5f, 6.5f);
  if (eng::Rigidbody* body = rb.get()) {
    body->set_kinematic(false);
    body->add_force({d.x * k, d.y * k, 0}, eng::ForceMode::Impulse);
  }
  if (eng::Object* trail = dragPointParent.get()) trail->set_active(false);
  canKick = false;
  wasKicked = true;
  inFlight = true;
  BonusesScripts::BallKickBonusCount--;
  keys::save(keys::BallKickBonusCount, BonusesScripts::BallKickBonusCount);
  if (eng::ui::Text* t = dontTouchText.get()) t->text = ArcadeLangSystem::text(4);
}

// One forward pass: over successive pull frames the inner points settle evenly between the
// press point and the finger.
void BallDragScript::SpreadPoints() {
  for (size_t k = 1; k + 1 < dragPoints.size(); ++k) {
    eng::Object* prev = dragPoints[k - 1].get();
    eng::Object* next = dragPoints[k + 1].get();
    eng::Object* p = dragPoints[k].get();
    if (!prev || !next || !p) continue;
    const eng::Vec3 a = prev->position(), b = next->position();
    p->set_position({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0});
  }
}

// ---- the kick flight ----------------------------------------------------------------------

void BallDragScript::update(float dt) {
  if (inFlight && !wasKicked) {
    // The press on the run screen that ended the flight also ends its message.
    inFlight = false;
    show_message(false);
  }
  if (!wasKicked) return;
  timer += dt;
  const eng::Rigidbody* body = rb.get();
  if (timer >= 1.5f && body && body->velocity().y <= 3.85f) show_message(false);
}

// The burst switches the balloon off; its kick message goes with it.
void BallDragScript::on_disable() { show_message(false); }

void BallDragScript::show_message(bool on) {
  if (eng::ui::Text* t = dontTouchText.get()) t->object()->set_active(on);
}
