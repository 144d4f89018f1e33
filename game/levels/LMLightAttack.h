// On a level cloud's lightning emitter: a particle that hits the balloon bursts it.
#pragma once

#include "engine/core/object.h"

class LMLightAttack : public eng::Behaviour<LMLightAttack> {
 public:
  void on_particle_hit(eng::Object* other) override;
};
