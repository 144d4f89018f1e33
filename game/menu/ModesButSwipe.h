// A double tap on the mode-switch area raises the mode buttons, the next one lowers them.
// Two taps more than 1.5 s apart do nothing.
#pragma once

#include <array>

#include "engine/core/object.h"

namespace eng {
class Animation;
}

class ModesButSwipe : public eng::Behaviour<ModesButSwipe> {
 public:
  /// [0] the next-mode button, [1] the previous-mode button, [2] the left button, [3] the
  /// right button.
  std::array<eng::Ref<eng::Animation>, 4> ButtonsAnims;

  void update(float dt) override;

  /// A tap on the area (its pointer hook calls this).
  void Tap();

  bool raised() const { return wasPressed; }

 private:
  void play(int entry, const char* clip);
  bool wasPressed = false;
  float timer = 0;
  bool doubleTap = false;
  int clickNum = 0;
};
