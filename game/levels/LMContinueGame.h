// On the level's lose panel: the offer to continue from the last checkpoint for a rewarded
// video, with its eleven-second countdown, at most three times per opening of the scene.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/ui/image.h"

class AddPropeller;

class LMContinueGame : public eng::Behaviour<LMContinueGame> {
 public:
  eng::Ref<AddPropeller> addPropeller;  ///< its add-tool button is recoloured on a continue
  std::array<eng::Ref<eng::ui::Image>, 10> loadImgs;  ///< the countdown segments
  std::array<eng::ui::SpriteRef, 2> loadSprites;      ///< [0] empty, [1] filled segment
  eng::ObjectRef ContPanel;  ///< the offer, a button; child 1 holds its label

 private:
  eng::ObjectRef Balloon;  // the chosen balloon, from the level camera
  float loaderTimer = 0;   // seconds the offer has been shown while a video was ready
  int gameCount = 0;       // continues used in this scene; 5 once the offer timed out

 public:
  void start() override;
  void update(float dt) override;

  /// The offer's button: shows a video whose reward, once it has been watched to the end,
  /// continues the level.
  void ContinueGameButton();
  /// Puts the balloon back at the last checkpoint, in the arranging state.
  void ContinueGame();

  int continues_used() const { return gameCount; }
  float countdown() const { return loaderTimer; }
};
