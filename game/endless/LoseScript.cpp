/*
 * Holds the static loss flag, which outlives the scene and so is cleared in start(), and fills and
 * shows the loss panel after a delay. GameContinue::ContinueGame() clears the flag too and brings
 * the hidden score display back.
 */
#include "game/endless/LoseScript.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/endless/Score.h"
#include "game/lang/MyLangSystem.h"

void LoseScript::start() { lose = false; }

eng::Routine LoseScript::ShowLosePanel() {
  co_await eng::wait_seconds(1.4);
  co_await eng::wait_seconds(1.2);
  if (eng::Object* s = eng::engine().find("Score")) s->set_active(false);
  eng::Object* panel = LosePanel.get();
  if (!panel) co_return;
  if (eng::Object* line = panel->child(1))
    if (auto* t = line->get<eng::ui::Text>()) {
      // Read after the waits, so the panel shows the scores as they stand when it appears.
      const std::string sc = std::to_string(Score::score), best = std::to_string(Score::maxScore);
      t->text = MyLangSystem::langNum == 1 ? "your score: " + sc + "\nbest score: " + best
                                           : "ваш счет: " + sc + "\nлучший счет: " + best;
    }
  panel->set_active(true);
  if (auto* a = panel->get<eng::Animation>()) a->play();
}
