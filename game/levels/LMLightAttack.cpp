/*
 * Turns a particle hit on an object tagged "Player" into Lose on the LMBallContact found through
 * get_in_parent; other hits are ignored.
 */
#include "game/levels/LMLightAttack.h"

#include "game/levels/LMBallContact.h"

void LMLightAttack::on_particle_hit(eng::Object* other) {
  if (!other || other->tag != "Player") return;
  if (auto* contact = other->get_in_parent<LMBallContact>()) contact->Lose();
}
