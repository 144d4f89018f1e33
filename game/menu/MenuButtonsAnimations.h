// The mode buttons' entrance: one second after the menu starts, each plays "arcadeBut".
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Animation;
}

class MenuButtonsAnimations : public eng::Behaviour<MenuButtonsAnimations> {
 public:
  /// The mode buttons' animations.
  std::vector<eng::Ref<eng::Animation>> anims;

  void start() override;

 private:
  eng::Routine Entrance();
};
