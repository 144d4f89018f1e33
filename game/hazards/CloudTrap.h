// A thunder cloud: aims its lightning at the balloon once, and strikes a second later.
#pragma once

#include "engine/core/object.h"

namespace eng {
class AudioSource;
}

class CloudTrap : public eng::Behaviour<CloudTrap> {
 public:
  void awake() override;

 private:
  eng::Routine Strike();

  eng::ObjectRef ballon;
  eng::ObjectRef lighting;  ///< first child, the lightning emitter
  eng::Ref<eng::AudioSource> attackAudio;
  eng::Vec3 lightingDir;
};
