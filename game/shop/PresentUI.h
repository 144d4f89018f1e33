// The menu's timed gift button and panel.
// For now only the doubled gift that a finished video pays.
#pragma once

#include "engine/core/object.h"

class PresentUI : public eng::Behaviour<PresentUI> {
 public:
  /// Pays the doubled gift: 20 coins, saved at once.
  void CollecX2();
};
