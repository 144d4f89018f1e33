#include "game/scenes/endless_rewards.h"

#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/endless/BallContact.h"
#include "game/endless/PropellerController.h"
#include "game/lang/ArcadeLangSystem.h"
#include "game/scenes/ads_manager.h"
#include "game/scenes/endless_loss_panel.h"
#include "game/scenes/endless_missions_ui.h"
#include "game/scenes/kick_ui.h"

namespace game {

void add_endless_rewards(const EndlessPlayParts& p, const RunScreen& rs) {
  // The menu makes the ad manager; a run started straight from the runner makes it here.
  ensure_ads_manager();

  PropellerController* hub = p.canvas->object()->get_in_children<PropellerController>(true);

  eng::ui::Text* praise = build_missions_ui({p.canvas, p.camera, hub, rs.score, rs.plusCristals});
  build_kick_ui({p.canvas, p.balls, hub ? hub->TouchCoordinatesCam.get() : nullptr});

  // Last, so that it covers the run screen.
  LossPanelParts lp;
  lp.canvas = p.canvas;
  lp.camera = p.camera;
  lp.hub = hub;
  lp.spawner = p.spawner;
  lp.gameUI = rs.gameUI;
  lp.scoreText = rs.score ? rs.score->object() : nullptr;
  lp.bonText = rs.bonText ? rs.bonText->object() : nullptr;
  lp.plusCristals = rs.plusCristals ? rs.plusCristals->object() : nullptr;
  lp.rewardText = praise->object();
  lp.armorLine = rs.armorLine;
  lp.armorPanel = rs.armorPanel;
  const LossPanel loss = build_loss_panel(lp);
  for (int k = 0; k < p.balls->child_count(); ++k)
    if (auto* bc = p.balls->child(k)->get<BallContact>()) bc->CoinsInOneText = loss.coins;

  // The loss panel's fixed labels, arcade texts 13 to 15, after the run screen's 6 to 12;
  // the language system writes them when the scene is made.
  if (auto* lang = p.canvas->object()->get<ArcadeLangSystem>()) {
    if (lang->texts.size() < 10) lang->texts.resize(10);
    lang->texts[13 - 6] = loss.earnedLabel;
    lang->texts[14 - 6] = loss.collectLabel;
    lang->texts[15 - 6] = loss.continueLabel;
  }
}

}  // namespace game
