/*
 * Spins a coin until it is caught, then flies it to the player and destroys it on arrival. GetCoin
 * pays at the moment of the catch and sets move, which update then acts on. BallContact::drop_coin
 * sets first and move itself, so its coins go straight to the flight; start must leave both flags
 * alone.
 */
#include "game/endless/CristalScript.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/endless/BallContact.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/menu/MoneyScript.h"
#include "game/state/saved_keys.h"

void CristalScript::start() {
  eng::Camera* cam = eng::Camera::main();
  tasksInfinity = cam ? cam->object()->get<TasksInfinityMode>() : nullptr;
  target = eng::engine().find_with_tag("Player");
  rb = get_component<eng::Rigidbody>();
  source = get_component<eng::AudioSource>();
  if (eng::AudioSource* s = source.get()) s->volume = keys::load(keys::soundsVolume);
}

void CristalScript::update(float dt) {
  object()->rotate({0, 90 * dt, 0});
  // Coins more than 20 units below the camera are removed uncollected.
  if (eng::Camera* cam = eng::Camera::main())
    if (object()->position().y < cam->object()->position().y - 20) {
      eng::engine().destroy(object());
      return;
    }
  if (!move) return;
  const eng::Object* t = target.get();
  if (!t) return;
  const eng::Vec3 p = object()->position();
  const eng::Vec3 goal{t->position().x, t->position().y, 0};
  const eng::Vec3 d = goal - p;
  const float len = d.length();
  const float step = 10 * dt;
  // Landing exactly on the goal makes the equality test below work and avoids dividing by a zero
  // length. At dt 0.02 the step is 0.2: a coin 0.15 away lands, one 1 away covers a fifth.
  const eng::Vec3 next = len <= step ? goal : p + d * (step / len);
  object()->set_position(next);
  if (next.x == goal.x && next.y == goal.y) {
    show_plus(false);
    move = false;
    eng::engine().destroy(object());
  }
}

void CristalScript::GetCoin() {
  // A press, the propeller and the balloon can all reach the same coin; only the first of them
  // pays.
  if (first) return;
  if (eng::AudioSource* s = source.get()) s->play();
  if (eng::Rigidbody* body = rb.get()) {
    body->set_drag(0);
    body->set_mass(0.01f);
    body->set_use_gravity(false);
    // Without this the fall it had keeps carrying it away from the balloon it chases.
    body->set_velocity({0, 0, 0});
  }
  // As a trigger the coin no longer bumps into things on its way.
  for (eng::Collider* c : object()->get_all_in_children<eng::Collider>(true)) c->set_trigger(true);
  show_plus(true);
  move = true;
  keys::raise(MoneyScript::intCristals);
  keys::save(keys::intCristals, MoneyScript::intCristals);
  keys::raise(BallContact::CoinsInOneGame);
  first = true;
}

void CristalScript::on_trigger_enter(eng::Object* other) {
  if (other && other->tag == "Propeller") GetCoin();
}

void CristalScript::on_collision_enter(const eng::Collision& c) {
  if (c.other && c.other->tag == "Player") GetCoin();
}

void CristalScript::on_pointer_down(const eng::PointerEvent&) { GetCoin(); }

void CristalScript::show_plus(bool on) {
  TasksInfinityMode* m = tasksInfinity.get();
  eng::ui::Text* t = m ? m->plusCristalsText.get() : nullptr;
  if (!t) return;
  t->object()->set_active(on);
  if (on)
    if (auto* a = t->get_component<eng::Animation>()) a->play();
}
