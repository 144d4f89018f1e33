// The endless-mode text table (arcade texts), published when the run screen is created, and
// the screen's fixed labels in the current language.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class ArcadeLangSystem : public eng::Behaviour<ArcadeLangSystem> {
 public:
  /// The screen's fixed labels: entry j shows arcade text j + 6.
  std::vector<eng::Ref<eng::ui::Text>> texts;
  /// Entry 0 Russian, entry 1 English; 16 texts each once the component has been created.
  static inline std::array<std::vector<std::string>, 2> ArcadeTexts;

  ArcadeLangSystem();
  void awake() override;

  /// Arcade text n in the current language (the built-in tables until the component exists).
  static const std::string& text(int n);

 private:
  std::vector<std::string> RusWords;
  std::vector<std::string> EngWords;
};
