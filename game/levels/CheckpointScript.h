// On each checkpoint of a level: once passed, its child 0 (the flag) turns toward the
// rotation of its child 1.
#pragma once

#include "engine/core/object.h"

class CheckpointScript : public eng::Behaviour<CheckpointScript> {
 public:
  /// The balloon has passed this checkpoint; stays true for the rest of the scene.
  bool Checked = false;

  void update(float dt) override {
    if (!Checked) return;
    eng::Object* flag = object()->child(0);
    const eng::Object* to = object()->child(1);
    if (flag && to)
      flag->set_rotation(eng::rotate_towards(flag->rotation(), to->rotation(), 230 * dt));
  }
};
