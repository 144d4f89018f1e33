/*
 * Lists the balloon models, then shows and detaches the one at the shop's shared index; with no
 * parent or no children the list stays empty and nothing is shown.
 */
#include "game/shop/BallManager.h"

#include "game/shop/BallonsManager.h"

void BallManager::awake() {
  balls.clear();
  if (const eng::Object* p = BallsParent.get())
    for (const eng::ObjectRef& c : p->children()) balls.push_back(c);
  if (eng::Object* b = chosen()) {
    b->set_active(true);
    b->set_parent(nullptr, true);
  }
}

eng::Object* BallManager::chosen() const {
  if (balls.empty()) return nullptr;
  int k = BallonsManager::ballNum;
  if (k < 0 || k >= static_cast<int>(balls.size())) k = 0;
  return balls[static_cast<size_t>(k)].get();
}
