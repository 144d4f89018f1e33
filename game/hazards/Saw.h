// A spinning saw that slides up and down; saws remove needle guns and each other.
#pragma once

#include "engine/core/object.h"

class Saw : public eng::Behaviour<Saw> {
 public:
  float moveSpeed = 2;  ///< vertical speed, units per second; negated every `time` seconds
  float time = 1.5f;    ///< seconds between reversals
  float minSize = 1;    ///< bounds of the random uniform scale
  float maxSize = 1;

  void awake() override;
  void fixed_update(float step) override;
  void on_trigger_enter(eng::Object* other) override;
  void on_collision_enter(const eng::Collision& c) override;

 private:
  eng::Routine moveRoutine();

  float rotateSpeed = 0;  ///< degrees per second about the depth axis
};
