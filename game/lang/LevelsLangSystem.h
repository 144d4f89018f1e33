// The levels-mode text table (levels texts), published when the level screen is created,
// and the screen's fixed labels in the current language.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class LevelsLangSystem : public eng::Behaviour<LevelsLangSystem> {
 public:
  /// Entry 0 Russian, entry 1 English; the levels texts once the component has been created.
  static inline std::array<std::vector<std::string>, 2> texts;
  /// The screen's fixed labels: entry j shows levels text j + 3.
  std::vector<eng::Ref<eng::ui::Text>> LevTexts;

  /// Entry after the table's own 27: the win panel's line on the last level, where there is
  /// no next level to go on to.
  static constexpr int kAllLevelsDone = 27;

  LevelsLangSystem();
  void awake() override;

  /// Levels text n in the current language (the built-in tables until the component exists).
  static const std::string& text(int n);

 private:
  std::vector<std::string> RusWords;
  std::vector<std::string> EngWords;
};
