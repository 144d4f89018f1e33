// The chosen balloon in a game scene: the children of BallsParent are the balloon models in
// collection order; when the scene's objects are created the chosen one is switched on and
// detached, so that it flies on its own.
#pragma once

#include <vector>

#include "engine/core/object.h"

class BallManager : public eng::Behaviour<BallManager> {
 public:
  /// Scene-set: the object whose children are the balloon models, in collection order.
  eng::ObjectRef BallsParent;
  /// Those children, taken when the object is created.
  std::vector<eng::ObjectRef> balls;

  /// Takes the models and shows the chosen one (BallonsManager.ballNum; an index the scene
  /// has no model for falls back to the first, so a run always has a balloon).
  void awake() override;
  /// The model shown, or null.
  eng::Object* chosen() const;
};
