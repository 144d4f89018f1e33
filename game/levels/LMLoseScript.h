// On the level scene's main camera: brings up the lose panel after a burst.
#pragma once

#include "engine/core/object.h"

class LMLoseScript : public eng::Behaviour<LMLoseScript> {
 public:
  eng::ObjectRef LosePanel;

  /// Shows the lose panel 2.4 s of game time after it is launched (at the burst).
  eng::Routine ShowLosePanel();
};
