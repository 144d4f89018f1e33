/*
 * Runs the offer along two paths. While a checkpoint has been reached and continues remain, update
 * shows the offer, and it counts down while a video is ready. The button only starts the video;
 * the reward leads to ContinueGame, which resets the balloon, the shared flags of controller,
 * editor and camera, and the countdown, then switches its own object off. Both paths meet in
 * gameCount, which a used continue and a timeout each raise.
 */
#include "game/levels/LMContinueGame.h"

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/ad_service.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/lang/LevelsLangSystem.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMBallContact.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LMCameraMove.h"
#include "game/levels/LevelBounds.h"
#include "game/shop/AddsManagerr.h"

namespace {

bool video_ready() { return eng::ads().is_loaded(eng::AdType::RewardedVideo); }

const eng::Color kOfferReady = eng::Color::rgba8(61, 161, 255);
const eng::Color kAddAgain = eng::Color::rgba8(156, 183, 0);

}  // namespace

void LMContinueGame::start() {
  gameCount = 0;
  loaderTimer = 0;
  // The reference is copied once, so the camera's start must have filled its own before this runs;
  // with an empty one ContinueGame has no balloon to put back.
  if (eng::Camera* cam = eng::Camera::main())
    if (auto* lc = cam->object()->get<LMCameraMove>()) Balloon = lc->balloon;
  for (const auto& seg : loadImgs)
    if (eng::ui::Image* img = seg.get()) img->sprite = loadSprites[0];
}

void LMContinueGame::update(float dt) {
  eng::Object* offer = ContPanel.get();
  // Counts 0, 1 and 2 pass, which makes three continues; the 5 set by a timeout does not, nor does
  // a negative checkpoint number.
  if (gameCount <= 2 && LMBallContact::lastCheckPointNum >= 0 && offer) {
    offer->set_active(true);
    if (eng::Object* label = offer->child(1))
      if (auto* t = label->get<eng::ui::Text>())
        t->text = LevelsLangSystem::text(22) + std::to_string(gameCount) + "/3";
  }
  // With no video loaded the countdown stands still, even if the offer is already on screen.
  if (!video_ready()) return;
  if (offer) {
    if (auto* img = offer->get<eng::ui::Image>()) img->color = kOfferReady;
    if (auto* a = offer->get<eng::Animation>())
      if (!a->is_playing()) a->play();
    if (offer->active_self()) loaderTimer += dt;
  }
  // Whole seconds shown so far: 3.4 gives n = 3 and fills segments 0 to 2. The limit of 10 keeps k
  // inside loadImgs, so during the eleventh second all ten are full.
  const int n = static_cast<int>(std::floor(loaderTimer));
  if (n >= 1 && n <= 10)
    for (int k = 0; k < n; ++k)
      if (eng::ui::Image* img = loadImgs[static_cast<size_t>(k)].get())
        img->sprite = loadSprites[1];
  if (loaderTimer >= 11) {
    loaderTimer = 0;
    gameCount = 5;  // the offer is gone for this scene
    if (offer) offer->set_active(false);
  }
}

void LMContinueGame::ContinueGameButton() {
  if (!video_ready()) return;
  // The reward of this name calls ContinueGame once the video has been watched to the end.
  AddsManagerr::RewardName = "ContinueGameInLevels";
  eng::ads().show(eng::AdType::RewardedVideo);
}

void LMContinueGame::ContinueGame() {
  if (eng::Object* offer = ContPanel.get()) offer->set_active(false);
  LMBallController::CanMove = 0;
  eng::Object* ball = Balloon.get();
  if (ball) {
    if (auto* motion = ball->get<LMBallController>()) motion->UpMoveSpeed = motion->moveSpeedtmp;
    ball->set_active(true);
    if (const eng::Object* level = eng::engine().find_with_tag("Level"))
      if (const auto* bounds = level->get<LevelBounds>()) {
        // The number is checked against this level's list; if it has no entry there, the balloon
        // stays where it was.
        const int k = LMBallContact::lastCheckPointNum;
        if (k >= 0 && k < static_cast<int>(bounds->Checkpoints.size()))
          if (const eng::Object* cp = bounds->Checkpoints[static_cast<size_t>(k)].get())
            ball->set_position(cp->position());
      }
    // Clears the speed left from the earlier flight, which would otherwise carry the balloon off
    // the checkpoint.
    if (auto* rb = ball->get<eng::Rigidbody>()) rb->set_velocity({0, 0, 0});
    if (auto* contact = ball->get<LMBallContact>())
      if (eng::ui::Text* banner = contact->checkpointText.get())
        banner->object()->set_active(false);
  }
  AddPropeller::showLevel = true;
  LMCameraMove::gameStarted = true;
  if (AddPropeller* editor = addPropeller.get())
    if (eng::ui::Image* add = editor->addPropImg.get()) add->color = kAddAgain;
  gameCount++;
  loaderTimer = 0;
  for (const auto& seg : loadImgs)
    if (eng::ui::Image* img = seg.get()) img->sprite = loadSprites[0];
  object()->set_active(false);
}
