/*
 * Turns a particle hit on the player into a loss through its BallContact.
 */
#include "game/hazards/CloudLightingAttack.h"

#include "game/endless/BallContact.h"

void CloudLightingAttack::on_particle_hit(eng::Object* other) {
  if (!other || other->tag != "Player" || BallContact::protectedNow()) return;
  if (auto* bc = other->get_in_parent<BallContact>()) bc->Lose();
}
