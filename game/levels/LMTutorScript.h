// On the animated finger of the first-time add hint: for as long as the finger is shown it
// presses on the add-tool button (a small tap effect under it), swipes up into the level,
// lifts, jumps back and presses again.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/ui/image.h"

class LMTutorScript : public eng::Behaviour<LMTutorScript> {
 public:
  eng::ObjectRef toolAdded;                     ///< the tap effect, copied at each press
  std::array<eng::ui::SpriteRef, 2> fingState;  ///< 0 the finger lifted, 1 pressing
  float upTime = 0.9f;                          ///< seconds of the swipe, finger down
  float animPlayTime = 0.6f;                    ///< seconds before the first press
  float delay = 0.5f;                           ///< seconds lifted at the swipe's end

  void start() override;

  /// Which picture the finger shows: 0 lifted, 1 pressing.
  int state() const { return state_; }

 private:
  eng::Routine Hint();
  void show(int picture);
  void press();

  int state_ = 0;
};
