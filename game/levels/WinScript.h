// On the level scene's main camera: the started-mark when the level opens, and the win
// sequence after the finish (the panel, the unlock and star records, the stars one by one).
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"

class WinScript : public eng::Behaviour<WinScript> {
 public:
  eng::ObjectRef WinPanel;
  /// The win panel's stars, one per star a level can hold; each plays its own animation.
  std::vector<eng::Ref<eng::ui::Image>> Stars;
  std::array<eng::ui::SpriteRef, 2> StarState;  ///< [1] the earned star

  /// The win panel's next-level button: hidden when there is no next level to go on to.
  eng::ObjectRef NextLevelButton;
  /// The line the panel shows instead on the last level ("All levels passed!").
  eng::ObjectRef AllLevelsDone;

  void start() override;

  /// Launched by the balloon at the finish.
  eng::Routine WinSequence();

  /// Whether the level after the current one exists and can be played.
  static bool has_next_level();
};
