// The balloon's own lift, shared by both modes' balloons.
#pragma once

#include "engine/physics/rigidbody.h"

namespace game {

/// The lift is added once a frame and acts on the next physics step. Frames without a step (a
/// paused game runs frames of almost no time) must not pile their lift onto that step: one
/// frame's lift waits for it, no more.
class StepLift {
 public:
  /// Called every frame: queues `lift` upward unless a lift already waits for the next step.
  void queue(eng::Rigidbody& rb, float lift) {
    if (queued_) return;
    rb.add_force({0, lift, 0});
    queued_ = true;
  }
  /// Called before each physics step, which takes the lift queued so far.
  void step_taken() { queued_ = false; }

 private:
  bool queued_ = false;
};

}  // namespace game
