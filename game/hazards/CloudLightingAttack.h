// On the lightning emitter: a bolt that reaches the balloon bursts it, unless protected.
#pragma once

#include "engine/core/object.h"

class CloudLightingAttack : public eng::Behaviour<CloudLightingAttack> {
 public:
  void on_particle_hit(eng::Object* other) override;
};
