// On the menu's level list: loads the saved stars and draws them on the level buttons.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/state/saved_keys.h"

class StarsManager : public eng::Behaviour<StarsManager> {
 public:
  /// Saved best stars per level button; the current level's entry counts this attempt.
  /// A fresh array at each menu start. Starts with one zero per level rather than empty,
  /// so a level scene opened without the menu can count its stars.
  static inline std::vector<int> LevelsStarsCount = std::vector<int>(keys::kLevelCount);
  /// [1] the earned-star picture; [0] is not used here (the unearned look is the scene's).
  std::array<eng::ui::SpriteRef, 2> starCondition;
  /// The level buttons, in level order.
  std::vector<eng::Ref<eng::ui::Image>> LevelsImgs;
  /// Most star images a button holds.
  static constexpr int kMaxStarImages = 45;
  /// Row i: the star images of button i (its first childCount - 3 children).
  std::vector<std::array<eng::Ref<eng::ui::Image>, kMaxStarImages>> LevelStars;

  void start() override;

  /// Replaces LevelsStarsCount with the saved bests of `buttons` levels ("LevStars" + n).
  static void LevelsStarsCountCheck(int buttons);
};
