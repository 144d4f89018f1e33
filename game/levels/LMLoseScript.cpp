/*
 * Sits out two waits in a row, then switches the panel on and plays its animation, or ends quietly
 * if there is no panel.
 */
#include "game/levels/LMLoseScript.h"

#include "engine/anim/animation.h"

eng::Routine LMLoseScript::ShowLosePanel() {
  co_await eng::wait_seconds(1.4);
  co_await eng::wait_seconds(1);
  eng::Object* panel = LosePanel.get();
  if (!panel) co_return;
  panel->set_active(true);
  if (auto* a = panel->get<eng::Animation>()) a->play();
}
