// A bird crossing the column. The tool, a saw or a fireball kills it: it flies apart into
// its five pieces.
#pragma once

#include <array>

#include "engine/core/object.h"

namespace eng {
class Animator;
class AudioSource;
class Rigidbody;
}  // namespace eng

class BirdCtrl : public eng::Behaviour<BirdCtrl> {
 public:
  std::array<eng::ObjectRef, 5> parts;  ///< children 0 to 4, the pieces that fly apart

  void awake() override;
  void fixed_update(float step) override;
  void update(float dt) override;
  void on_collision_enter(const eng::Collision& c) override;
  void on_trigger_enter(eng::Object* other) override;

  bool is_dead() const { return dead; }
  float flight_speed() const { return speed; }

 private:
  void Die();

  float speed = 0;
  eng::Ref<eng::Rigidbody> rbBird;
  bool dead = false;
  eng::Ref<eng::Animator> thisAnim;
  eng::Ref<eng::AudioSource> dieAudio;
};
