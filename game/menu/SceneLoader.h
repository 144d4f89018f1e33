// The preloader: waits a second, then loads the scene chosen by the menu or a run screen in
// the background, showing the progress on a bar and in per cent while a balloon spins.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

class SceneLoader : public eng::Behaviour<SceneLoader> {
 public:
  /// Build index the preloader loads next. Never set back.
  static inline int sceneID = 0;
  /// The progress bar's fill.
  eng::Ref<eng::ui::Image> loadImg;
  /// The percentage.
  eng::Ref<eng::ui::Text> loadText;
  /// The balloon picture that spins.
  eng::ObjectRef Ball;

  void start() override;
  void update(float dt) override;

  /// Wait, load in the background, show the progress until the new scene takes over.
  eng::Routine Load();

 private:
  void show(float p);
};
