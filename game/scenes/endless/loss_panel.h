// The endless-mode loss panel "LosePanel": the scores, the coins of the run, "Collect X2",
// the continue offer with its ten countdown segments, and the ways out, with GameContinue.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Canvas;
class Image;
class Text;
}  // namespace eng::ui
class GameUI;
class LoseScript;
class PropellerController;
class SpawnInfinityTraps;

namespace game::endless {

struct LossPanelParts {
  eng::ui::Canvas* canvas = nullptr;
  LoseScript* loseScript = nullptr;  ///< shows the panel after a burst
  PropellerController* hub = nullptr;
  SpawnInfinityTraps* spawner = nullptr;
  GameUI* gameUI = nullptr;          ///< restart and menu
  eng::Object* scoreText = nullptr;  ///< the run screen's "Score"
  eng::Object* bonText = nullptr;
  eng::Object* plusCristals = nullptr;
  eng::Object* rewardText = nullptr;
  eng::ui::Image* armorLine = nullptr;  ///< the armour bar, shared with the fireball-kill bonus
  eng::Object* armorPanel = nullptr;
};

struct LossPanel {
  eng::Object* panel = nullptr;
  eng::ui::Text* coins = nullptr;          ///< the run's coin count (BallContact.CoinsInOneText)
  eng::ui::Text* earnedLabel = nullptr;    ///< arcade text 13
  eng::ui::Text* collectLabel = nullptr;   ///< arcade text 14
  eng::ui::Text* continueLabel = nullptr;  ///< arcade text 15
};

/// Builds the panel on the canvas, switched off, with its GameContinue, and hands it to the
/// LoseScript.
LossPanel build_loss_panel(const LossPanelParts& parts);

}  // namespace game::endless
