/*
 * Flies a bird back and forth in the plane z = 0 until the player hits it, then breaks it into its
 * parts. Each turning point becomes the start of the next leg.
 */
#include "game/levels/LMBirdCtrl.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/hazards/bird_parts.h"
#include "game/state/saved_keys.h"

using eng::Vec3;

void LMBirdCtrl::start() {
  deathAudio = object()->get_in_children<eng::AudioSource>(true);
  if (eng::AudioSource* s = deathAudio.get()) s->volume = keys::load(keys::soundsVolume);
  for (int k = 0; k < 5; ++k) parts[static_cast<size_t>(k)] = object()->child(k);
  anim = get_component<eng::Animator>();
  startPoint = object()->position();
}

void LMBirdCtrl::fixed_update(float step) {
  if (!move || dead) return;
  eng::Object* o = object();
  o->translate(o->forward() * (moveSpeed * step));
  const Vec3 p = o->position();
  o->set_position({p.x, p.y, 0});
  const Vec3 e = o->euler_angles();
  // A reversal adds 180 to the target angle, and at 180 degrees per second the turn takes about a
  // second while the bird keeps flying.
  o->set_rotation(
      eng::rotate_towards(o->rotation(), eng::Quat::from_euler(e.x, angle, e.z), 180 * step));
  if ((o->position() - startPoint).length() >= distance) {
    startPoint = o->position();
    angle += 180;
  }
}

void LMBirdCtrl::on_collision_enter(const eng::Collision& c) {
  if (c.other && c.other->tag == "Player") Die();
}

void LMBirdCtrl::Die() {
  if (dead) return;
  dead = true;
  if (eng::AudioSource* s = deathAudio.get()) s->play();
  for (const eng::ObjectRef& ref : parts) {
    if (eng::Animator* a = anim.get()) a->set_bool("killed", true);
    eng::Object* part = ref.get();
    if (!part) continue;
    // A part must leave the bird before the bird is destroyed, or it would go with it.
    part->set_parent(nullptr, true);
    eng::engine().destroy(object());
    game::fling_bird_part(*part);
  }
}
