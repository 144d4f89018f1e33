// On a fireball's flame emitter: a flame that reaches the balloon bursts it at once, unless
// protected.
#pragma once

#include "engine/core/object.h"

class FireBallCtrl : public eng::Behaviour<FireBallCtrl> {
 public:
  void on_particle_hit(eng::Object* other) override;
};
