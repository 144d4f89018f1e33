// On the menu's level list: loads the unlock state and the opened-marks, and shows which
// levels can be played.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "game/state/saved_keys.h"

namespace eng::ui {
class Image;
}

class LevelsManager : public eng::Behaviour<LevelsManager> {
 public:
  /// The level buttons, in level order.
  std::vector<eng::Ref<eng::ui::Image>> LevelsImgs;
  /// Said in place of the buttons when the list of levels itself cannot be used.
  eng::ObjectRef unavailableText;
  /// Unlocked level count, mirror of "UnlockedLevels". Reloaded at each menu start.
  static inline int UnlockedLevels = 0;
  /// Opened-marks of the levels. A fresh array at each menu start; zeros, never missing, so
  /// a level scene opened without the menu still has them.
  static inline std::array<int, keys::kLevelCount> NewLevel{};

  /// The tint of an unlocked level's button.
  static constexpr eng::Color kUnlockedTint{0.07843138f, 0.8f, 0.8f, 1};
  /// The tint of a button whose level could not be read: it stays locked and takes no press.
  static constexpr eng::Color kUnavailableTint{0.45f, 0.45f, 0.5f, 1};

  void start() override;

  /// Replaces NewLevel with the saved marks ("NewLevel" + n, absent 0).
  static void newLevelCheck();
  /// UnlockedLevels from "UnlockedLevels", 1 when the key is absent.
  static void load_unlocked();
  /// Level `n` if it can be played now (unlocked, its file accepted), else the highest one
  /// below it that can; 0 when none can.
  static int playable_level(int n);

 private:
  void show_unlocked();
};
