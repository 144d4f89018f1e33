#include "game/hazards/BirdCtrl.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/hazards/bird_parts.h"
#include "game/state/saved_keys.h"

void BirdCtrl::awake() {
  dieAudio = object()->get_in_children<eng::AudioSource>(true);
  if (eng::AudioSource* s = dieAudio.get()) s->volume = keys::load(keys::soundsVolume);
  for (int k = 0; k < 5; ++k) parts[static_cast<size_t>(k)] = object()->child(k);
  thisAnim = get_component<eng::Animator>();
  rbBird = get_component<eng::Rigidbody>();
  speed = eng::rng().range_float(1.7f, 14.3f);
  eng::engine().destroy(object(), 6.7f);
}

void BirdCtrl::fixed_update(float) {
  if (dead) return;
  if (eng::Rigidbody* rb = rbBird.get()) rb->set_velocity(object()->forward() * speed);
}

void BirdCtrl::update(float) {
  eng::Camera* cam = eng::Camera::main();
  const float camY = cam ? cam->object()->position().y : 0;
  const eng::Vec3 p = object()->position();
  if (p.y <= camY - 20 || p.y >= camY + 20 || p.x <= -9 || p.x >= 9)
    eng::engine().destroy(object());
}

void BirdCtrl::on_collision_enter(const eng::Collision& c) {
  if (!c.other) return;
  if (c.other->tag == "Saw") {
    Die();
  } else if (c.other->tag == "Wall" && !dead) {
    // The side walls' inner faces stand just inside the removal line at x = ±9, so a bird's
    // body stops against them before its centre gets there: meeting one is leaving the
    // column.
    eng::engine().destroy(object());
  }
}

void BirdCtrl::on_trigger_enter(eng::Object* other) {
  if (!other) return;
  if (other->tag == "FireBall") {
    Die();
  } else if (other->tag == "Propeller") {
    // The tool meets both of the bird's colliders in one step: one bird, one kill.
    const bool counted = dead;
    Die();
    if (counted) return;
    keys::raise(TasksInfinityMode::KilledBirdCountTotal);
    keys::save(keys::KilledBirdCountTotal, TasksInfinityMode::KilledBirdCountTotal);
    keys::raise(TasksInfinityMode::KilledBirdMaxCountInOneGame);
  }
}

void BirdCtrl::Die() {
  if (eng::AudioSource* s = dieAudio.get()) s->play();
  for (const eng::ObjectRef& ref : parts) {
    dead = true;
    if (eng::Animator* a = thisAnim.get()) a->set_bool("killed", true);
    eng::Object* part = ref.get();
    if (!part) continue;
    part->set_parent(nullptr, true);
    eng::engine().destroy(object());
    game::fling_bird_part(*part);
    eng::engine().destroy(part, 3.5f);
  }
}
