// On the loss panel: the offer to continue the run for a rewarded video with its ten-second
// countdown, the "Collect X2" offer, the continue itself and the 3 s of armour after it.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/ui/image.h"

class SpawnInfinityTraps;
class PropellerController;

class GameContinue : public eng::Behaviour<GameContinue> {
 public:
  /// The countdown segments of the continue offer.
  std::array<eng::Ref<eng::ui::Image>, 10> loadImgs;
  /// [0] segment still to run, [1] segment run out.
  std::array<eng::ui::SpriteRef, 2> loadSprites;
  eng::Ref<SpawnInfinityTraps> spawnInfinity;
  eng::ObjectRef ContPanel;     ///< the continue offer: a button with an image and an animation
  eng::ObjectRef CollectX2But;  ///< "Collect X2": image and animation
  eng::Ref<PropellerController> propellerController;

 private:
  eng::ObjectRef Ballon;
  eng::ObjectRef Instrum;

 public:
  eng::ObjectRef ScoreText;  ///< the run screen's score display, object "Score"

 private:
  eng::Vec2 armorLineSize{1080, 50};

 public:
  eng::ObjectRef armorPanel;
  eng::Ref<eng::ui::Image> armorLine;
  /// 3 s of armour after a continue; protects the balloon. False when the balloon starts.
  static inline bool armor = false;

 private:
  float timer = 0;  // seconds of armour so far

 public:
  /// The continue offer may be shown in this run. True when the balloon starts.
  static inline bool showButton = false;

 private:
  float loaderTimer = 0;  // seconds the offer has been counting down

 public:
  eng::ObjectRef bonText;           ///< the bonus message
  eng::ObjectRef plusCristalsText;  ///< the plus-coin message
  eng::ObjectRef rewardText;        ///< the reward message line

 private:
  bool ShowCollect = false;

 public:
  void start() override;
  void update(float dt) override;

  /// The continue offer's button: shows a video whose reward continues the run.
  void ContinueGameButton();
  /// "Collect X2": shows a video whose reward doubles the run's coins.
  void CollectX2Button();
  /// Puts the balloon back into the column with 3 s of armour (a finished video's reward).
  void ContinueGame();

  float countdown() const { return loaderTimer; }
  float armor_time() const { return timer; }
};
