// The endless-mode loss flag, on the main camera, and the routine that brings up the loss
// panel after a burst.
#pragma once

#include "engine/core/object.h"

class LoseScript : public eng::Behaviour<LoseScript> {
 public:
  /// The run is lost (burst, not continued). False when the endless scene starts.
  static inline bool lose = false;
  eng::ObjectRef LosePanel;  ///< object named "LosePanel"; child 1 carries the score text

  void start() override;

  /// Shows the loss panel 2.6 s of game time after it is launched (at the burst).
  eng::Routine ShowLosePanel();
};
