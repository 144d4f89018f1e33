// A level bird: flies along its forward axis and, `distance` from where it set out, turns
// about at 180 degrees a second and flies back. Only the balloon kills it: on touching it the
// bird flies apart into its five pieces, which fall and stay (the balloon bursts too, by
// LMBallContact).
#pragma once

#include <array>

#include "engine/core/object.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

class LMBirdCtrl : public eng::Behaviour<LMBirdCtrl> {
 public:
  bool move = true;     ///< patrols; a bird that does not hangs in the air flapping
  float moveSpeed = 3;  ///< units per second along its forward axis
  float distance = 6;   ///< length of one leg of the patrol, units
  float angle = 90;     ///< heading yaw in degrees: 90 faces +x, 270 (or -90) faces -x

 private:
  eng::Vec3 startPoint;
  eng::Ref<eng::Animator> anim;

 public:
  std::array<eng::ObjectRef, 5> parts;  ///< children 0 to 4, filled at start

 private:
  eng::Ref<eng::AudioSource> deathAudio;
  bool dead = false;

 public:
  void start() override;
  void fixed_update(float step) override;
  void on_collision_enter(const eng::Collision& c) override;

  bool is_dead() const { return dead; }

 private:
  void Die();
};
