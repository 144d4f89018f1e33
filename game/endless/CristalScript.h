// A coin pickup: spins, and once collected flies to the balloon and vanishes.
#pragma once

#include "engine/core/object.h"

namespace eng {
class AudioSource;
class Rigidbody;
}  // namespace eng
class TasksInfinityMode;

class CristalScript : public eng::Behaviour<CristalScript> {
 public:
  eng::ObjectRef target;  ///< the balloon
  eng::Ref<TasksInfinityMode> tasksInfinity;
  bool move = false;   ///< flying to the balloon
  bool first = false;  ///< already collected

  void start() override;
  void update(float dt) override;
  void on_trigger_enter(eng::Object* other) override;
  void on_collision_enter(const eng::Collision& c) override;
  bool handles_pointer() const override { return true; }
  void on_pointer_down(const eng::PointerEvent& e) override;

  /// Collects the coin unless it was collected already.
  void GetCoin();

 private:
  void show_plus(bool on);

  eng::Ref<eng::Rigidbody> rb;
  eng::Ref<eng::AudioSource> source;
};
