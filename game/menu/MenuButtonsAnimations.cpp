/*
 * Launches a routine that waits once and then starts all the animations together, skipping empty
 * references.
 */
#include "game/menu/MenuButtonsAnimations.h"

#include "engine/anim/animation.h"

void MenuButtonsAnimations::start() { start_routine(Entrance()); }

eng::Routine MenuButtonsAnimations::Entrance() {
  co_await eng::wait_seconds(1);
  for (auto& a : anims)
    if (eng::Animation* anim = a.get()) anim->play("arcadeBut");
}
