// A level thunder cloud: bobs slowly along its own up axis and strikes the same way at a
// fixed rhythm for as long as it exists: after the first second, its lightning (child 0,
// aimed once at child 1) is on for 1.3 s of every 3.3 s. The lightning's LMLightAttack
// bursts the balloon it hits.
#pragma once

#include "engine/core/object.h"

namespace eng {
class AudioSource;
}

class LMCloudTrap : public eng::Behaviour<LMCloudTrap> {
 private:
  eng::ObjectRef lighting;  // child 0, the lightning emitter
  eng::ObjectRef aim;       // child 1, where it strikes
  eng::Ref<eng::AudioSource> attackAudio;
  eng::Vec3 aimDir;
  eng::Vec3 startPoint;
  float moveSpeed = 0.25f;  // the bob: 0.15 units at 0.25 units a second
  float distance = 0.15f;

 public:
  void start() override;
  void fixed_update(float step) override;

  /// The lightning is on.
  bool striking() const;

 private:
  eng::Routine Strike();
};
