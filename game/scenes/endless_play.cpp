/*
 * Completes an endless scene whose camera, balloons and spawner already exist. The run screen is
 * built first, because the score, the managers and the balloons' contact components take pointers
 * into it. The rewards step runs last: it looks up each balloon's BallContact to hand it the loss
 * panel's coin text, so moving it above the balloon loop would leave that text unset.
 */
#include "game/scenes/endless_play.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/endless/BallContact.h"
#include "game/endless/BonusesScripts.h"
#include "game/endless/LoseScript.h"
#include "game/endless/Score.h"
#include "game/endless/SpawnBonuses.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/endless/cameraShake.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/scenes/endless_hazards.h"
#include "game/scenes/endless_rewards.h"
#include "game/scenes/endless_run_screen.h"
#include "game/scenes/endless_scene.h"
#include "game/scenes/endless_scenery.h"

namespace game {

void add_endless_play(const EndlessPlayParts& p) {
  const RunScreen rs =
      build_run_screen(p.canvas, scenery::make_location_backgrounds(), endless_wall_material());

  // Managers on the main camera, where the others look for them.
  eng::Object* cam = p.camera;
  auto* score = cam->add<Score>();
  score->scoreText = rs.score;
  score->SpawnInfinityTraps = p.spawner;
  cam->add<cameraShake>();
  cam->add<LoseScript>();
  cam->add<TasksInfinityMode>()->plusCristalsText = rs.plusCristals;
  cam->add<BonusesScripts>();
  auto* bonuses = cam->add<SpawnBonuses>();
  bonuses->BallKickBonTemplate = hazards::make_kick_bonus();
  bonuses->FireballKillBonTemplate = hazards::make_fireball_kill_bonus();

  // One burst object is made before the loop and shared by all balloons.
  const eng::ObjectRef burst = hazards::make_burst_effect();
  for (int k = 0; k < p.balls->child_count(); ++k) {
    eng::Object* b = p.balls->child(k);
    auto* bc = b->add<BallContact>();
    bc->BallEmissionParticle = burst;
    bc->clips = {eng::clips().get("knock"), eng::clips().get("chime"), eng::clips().get("coin")};
    bc->bonText = rs.bonText;
    bc->armorLine = rs.armorLine;
    bc->healthLine = rs.healthLine;
    bc->armorPanel = rs.armorPanel;
    // Copied here, so the spawner must have its CoinTemplate before this function is called.
    bc->coinTemplate = p.spawner->CoinTemplate;
    hazards::add_balloon_string(b);
  }

  // Loss panel and continue, mission rewards, the kick, the ad manager.
  add_endless_rewards(p, rs);
}

}  // namespace game
