#include "game/endless/GameContinue.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/ad_service.h"
#include "engine/render/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/endless/BallContact.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/shop/AddsManagerr.h"

namespace {

bool video_ready() { return eng::ads().is_loaded(eng::AdType::RewardedVideo); }

void set_shown(const eng::ObjectRef& r, bool on) {
  if (eng::Object* o = r.get()) o->set_active(on);
}

void set_text(const eng::ObjectRef& r, const char* text) {
  if (eng::Object* o = r.get())
    if (auto* t = o->get<eng::ui::Text>()) t->text = text;
}

// The offer's colour when a video is ready, and its attention animation.
void light_up(const eng::ObjectRef& r, eng::Color c) {
  eng::Object* o = r.get();
  if (!o) return;
  if (auto* img = o->get<eng::ui::Image>()) img->color = c;
  if (auto* a = o->get<eng::Animation>())
    if (!a->is_playing()) a->play();
}

}  // namespace

void GameContinue::start() {
  loaderTimer = 0;
  ShowCollect = true;
  armor = false;
  if (PropellerController* hub = propellerController.get()) {
    Ballon = hub->Ball;
    Instrum = hub->instrum;
  }
  armorLineSize = {1080, 50};
  if (eng::ui::Image* line = armorLine.get())
    if (auto* r = line->get_component<eng::ui::UIRect>()) r->set_size(armorLineSize);
  for (const auto& seg : loadImgs)
    if (eng::ui::Image* img = seg.get()) img->sprite = loadSprites[0];
}

void GameContinue::update(float dt) {
  if (BallContact::CoinsInOneGame > 0 && ShowCollect) set_shown(CollectX2But, true);
  if (showButton) set_shown(ContPanel, true);

  if (video_ready()) {
    light_up(ContPanel, eng::Color::rgba8(246, 194, 255, 255));
    light_up(CollectX2But, eng::Color::rgba8(219, 140, 46, 255));
    const eng::Object* offer = ContPanel.get();
    if (offer && offer->active_self()) loaderTimer += dt;
    const int n = static_cast<int>(std::floor(loaderTimer));
    if (n >= 1 && n <= 10)
      for (int k = 0; k < n; ++k)
        if (eng::ui::Image* img = loadImgs[static_cast<size_t>(k)].get())
          img->sprite = loadSprites[1];
    if (loaderTimer >= 11) {
      showButton = false;  // the offer is gone for this run
      loaderTimer = 0;
      set_shown(ContPanel, false);
    }
  }

  if (armor) {
    // The bar cannot shrink past nothing on the frame that ends the armour.
    armorLineSize.x = std::max(0.0f, armorLineSize.x - 360 * dt);
    if (eng::ui::Image* line = armorLine.get())
      if (auto* r = line->get_component<eng::ui::UIRect>()) r->set_size(armorLineSize);
    timer += dt;
    if (timer >= 3) {
      set_shown(armorPanel, false);
      armor = false;
      object()->set_active(false);
    }
  }
}

void GameContinue::CollectX2Button() {
  if (!video_ready()) return;
  AddsManagerr::RewardName = "CollectX2Coins";
  eng::ads().show(eng::AdType::RewardedVideo);
  ShowCollect = false;
  set_shown(CollectX2But, false);
}

void GameContinue::ContinueGameButton() {
  if (!video_ready()) return;
  AddsManagerr::RewardName = "ContinueGameInArcade";
  eng::ads().show(eng::AdType::RewardedVideo);
}

void GameContinue::ContinueGame() {
  set_text(bonText, "");
  set_text(rewardText, "");
  set_shown(plusCristalsText, false);

  showButton = false;
  LoseScript::lose = false;

  for (eng::Object* w : eng::engine().find_all_with_tag("BlackWall")) eng::engine().destroy(w);

  eng::Camera* cam = eng::Camera::main();
  if (SpawnInfinityTraps* sp = spawnInfinity.get()) {
    sp->blackWallWaitTime = 0.01f;
    sp->StartRoutines();
    // The saws go on for the rest of the run; this panel is switched off when the armour
    // ends, which would end a routine run here, so it runs on the loss flag's owner.
    eng::Component* runner = this;
    if (cam)
      if (auto* ls = cam->object()->get<LoseScript>()) runner = ls;
    runner->start_routine(sp->SawSpawn());
  }

  if (eng::Object* ball = Ballon.get()) {
    const float cam_y = cam ? cam->object()->position().y : ball->position().y + 6;
    ball->set_position({0, cam_y - 6, 0});
    if (auto* rb = ball->get<eng::Rigidbody>()) rb->set_velocity({0, 0, 0});
    ball->set_active(true);
    if (eng::Object* tool = Instrum.get())
      tool->set_position(ball->position() + eng::Vec3{0, 6, 0});
  }

  armorLineSize = {1080, 50};
  if (eng::ui::Image* line = armorLine.get())
    if (auto* r = line->get_component<eng::ui::UIRect>()) r->set_size(armorLineSize);
  set_shown(armorPanel, true);
  armor = true;
  timer = 0;  // a fresh 3 s, whatever an earlier continue left

  // A show animation still running (a continue taken right as the panel came up) would
  // bring the panel back over the run.
  if (auto* show = get_component<eng::Animation>()) show->stop();
  object()->set_local_scale({0, 0, 0});
  set_shown(ScoreText, true);

  for (const auto& seg : loadImgs)
    if (eng::ui::Image* img = seg.get()) img->sprite = loadSprites[0];
  set_shown(ContPanel, false);
}
