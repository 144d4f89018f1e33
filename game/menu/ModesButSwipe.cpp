/*
 * Tells a double tap from single ones and raises or lowers the mode buttons. Tap counts the taps,
 * while update times the wait and drops the count when it runs out.
 */
#include "game/menu/ModesButSwipe.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"

namespace {
constexpr float kDoubleTapWindow = 1.5f;
constexpr int kSceneWithoutSideButtons = 2;
}  // namespace

void ModesButSwipe::play(int entry, const char* clip) {
  if (eng::Animation* a = ButtonsAnims[static_cast<size_t>(entry)].get()) a->play(clip);
}

void ModesButSwipe::Tap() {
  // The first tap only opens the window; the second brings clickNum to 2 and passes the test
  // below.
  if (clickNum++ == 0) doubleTap = true;
  if (clickNum != 2 || !doubleTap) return;
  // In scene 2 entries 2 and 3 are never played.
  const bool sides = eng::engine().scenes.active_index() != kSceneWithoutSideButtons;
  if (wasPressed) {
    if (sides) {
      play(2, "LeftButDown");
      play(3, "RightButDown");
    }
    play(0, "NextButDown");
    play(1, "PreviousButDown");
    wasPressed = false;
  } else {
    if (sides) {
      play(2, "LeftButUp");
      play(3, "RightButUp");
    }
    play(0, "NextButUp");
    play(1, "PreviousButUp");
    wasPressed = true;
  }
  doubleTap = false;
  timer = 0;
  clickNum = 0;
}

void ModesButSwipe::update(float dt) {
  if (!doubleTap) return;
  timer += dt;
  if (timer >= kDoubleTapWindow) {
    doubleTap = false;
    timer = 0;
    clickNum = 0;
  }
}
