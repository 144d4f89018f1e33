// The consent question of our local ad service: asked once, before the first menu. Its one
// answer is saved under "result_gdpr" and opens the menu.
#pragma once

#include "engine/core/object.h"

namespace eng {
class AudioSource;
}

class ConsentScreen : public eng::Behaviour<ConsentScreen> {
 public:
  /// The answer button's click.
  eng::Ref<eng::AudioSource> clickAudio;

  void start() override;

  /// The answer button: "result_gdpr" = 1, then the menu.
  void Answer();
};
